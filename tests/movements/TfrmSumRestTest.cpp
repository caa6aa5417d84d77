/*
 * Tests the window that lists posted waybills with the stock value recorded before and after each
 * one, filtered by the period picked in its tree. The fixture posts four hammer sales in March
 * 2009 through the shop database, then opens a TestDataModule on that database and creates the
 * form with MovementsShop::today as its clock. The postings are written first, so the form's first
 * load already contains them. Tests pick tree nodes and then read the form's dataset and its grid
 * model.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <memory>

#include "MovementsFixture.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "movements/PromptGrid.h"
#include "movements/SumRestData.h"
#include "movements/frmSumRest.h"
#include "platform/data/Dataset.h"
#include "platform/data/Money.h"
#include "waybills/NakladPosting.h"

using movements::TfrmSumRest;

namespace {

// Searches the whole tree, not only the top level, for a caption that matches exactly. Returns the
// first hit, or nullptr when no node has that caption.
QTreeWidgetItem* node(QTreeWidget& tree, const QString& caption) {
    const QList<QTreeWidgetItem*> found = tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Postings of March 2009 with the stock values the till recorded after them.
class StockSums : public ::testing::Test {
protected:
    // Sets up four cases. 101 goes from 1500 to 1350 (difference 150) and 102 from 1500 to 1450
    // (difference 50), both on 15 March. 103 is posted the same day but has no stock value. 104 is
    // on 10 March and goes from 800 to 1000 (difference −200). The expectations treat 15 March
    // 2009 as the form's today.
    StockSums() {
        const qint64 a = shop.hammer;
        posted(101, MovementsShop::at(2009, 3, 15, 10), MovementsShop::at(2009, 3, 15, 10, 5), a, 1500, 1350);
        posted(102, MovementsShop::at(2009, 3, 15, 23, 58), MovementsShop::at(2009, 3, 15, 23, 59, 45), a,
               1500, 1450);
        posted(103, MovementsShop::at(2009, 3, 15, 11), MovementsShop::at(2009, 3, 15, 11, 2), a, {}, {});
        posted(104, MovementsShop::at(2009, 3, 10, 9), MovementsShop::at(2009, 3, 10, 9, 1), a, 800, 1000);
        // Created after the postings and before the form. The tests later read the waybill query
        // through it.
        data = std::make_unique<TestDataModule>(shop.db.path());
        form = new TfrmSumRest(nullptr, &MovementsShop::today);
    }
    // The destructor body runs before the members are destroyed, so the form goes away while the
    // data module and the database still exist.
    ~StockSums() override { delete form; }

    // A posted sale of two lines (2 × 10 and 1 × 5) and, unless the sums are null, its RestSuma row.
    void posted(qint64 idnakl, double data, double saletime, qint64 idgoods, const QVariant& inst,
                const QVariant& total) {
        // The waybill is stored as already done, which is the state the form lists.
        shop.db.addWaybill({.idnakl = idnakl, .data = data, .idow = 1, .idk = 2, .done = true});
        // Each waybill totals 2×10 + 1×5 = 25, which the grid shows as naksuma "25,00".
        for (const auto& [amount, price] : {std::pair{2.0, 10.0}, std::pair{1.0, 5.0}})
            shop.db.addLine({.idgoods = idgoods,
                             .amount = amount,
                             .price = price,
                             .idnakl = idnakl,
                             .saletime = saletime});
        // A null inst leaves the waybill without a RestSuma row, as for 103.
        if (!inst.isNull())
            shop.db.insert(QStringLiteral("RestSuma"), {{QStringLiteral("idnakl"), idnakl},
                                                        {QStringLiteral("instrestsuma"), inst},
                                                        {QStringLiteral("restsuma"), total},
                                                        {QStringLiteral("operdate"), data},
                                                        {QStringLiteral("opertime"), saletime}});
    }
    // Collects idnakl from every record of the form's dataset and sorts them, so the checks do not
    // depend on the query's row order.
    QList<int> numbers() {
        QList<int> out;
        data::Dataset* ds = form->Data().GetDataSet();
        const int f = ds->field(QStringLiteral("idnakl")).index();
        for (int r = 0; r < ds->recordCount(); ++r) out << ds->valueAt(r, f).toInt();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The dataset row is then used as the grid model row, so the tests rely on the two row orders
    // matching.
    int rowOf(int idnakl) {
        data::Dataset* ds = form->Data().GetDataSet();
        return ds->findRow(QStringLiteral("idnakl"), {idnakl});
    }

    // Declared before shop, so settings and dialogs are already redirected when the database and
    // the form are built.
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    MovementsShop shop;
    std::unique_ptr<TestDataModule> data;
    TfrmSumRest* form = nullptr;
};

}  // namespace

// With the 100 threshold, 101 (difference 150) is highlighted and 102 (difference 50) is not.
TEST_F(StockSums, OpensOnTodayAndHighlightsJumpsOfAHundredOrMore) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Изменение суммы остатка товара"));
    ASSERT_EQ(form->Tree()->selectedItems().size(), 1);
    EXPECT_EQ(form->Tree()->selectedItems().first()->text(0), QStringLiteral("Сегодня"));
    // 103 has no recorded stock value; 102, posted at 23:59:45 of today, counts.
    EXPECT_EQ(numbers(), (QList<int>{101, 102}));

    QAbstractItemModel* model = form->Grid()->model();
    const int diff = form->Grid()->columnOfField(QStringLiteral("diff"));
    const int kind = form->Grid()->columnOfField(QStringLiteral("nakind"));
    const int sum = form->Grid()->columnOfField(QStringLiteral("naksuma"));
    const int jump = rowOf(101), calm = rowOf(102);
    EXPECT_EQ(model->index(jump, diff).data().toString(), QStringLiteral("150,00"));
    EXPECT_EQ(model->index(calm, diff).data().toString(), QStringLiteral("50,00"));
    EXPECT_EQ(model->index(jump, sum).data().toString(), QStringLiteral("25,00"));
    // Every sum is written one way: thousands grouped, two decimals, right-aligned.
    const int inst = form->Grid()->columnOfField(QStringLiteral("instrestsuma"));
    const int total = form->Grid()->columnOfField(QStringLiteral("restsuma"));
    EXPECT_EQ(model->index(jump, inst).data().toString(), data::moneyText(1500.0));
    EXPECT_EQ(model->index(jump, total).data().toString(), data::moneyText(1350.0));
    // Eight characters because the thousands are separated: "1 350,00".
    EXPECT_EQ(data::moneyText(1350.0).size(), 8) << "1 350,00";
    for (int c : {sum, inst, total, diff})
        EXPECT_TRUE(Qt::Alignment(model->index(jump, c).data(Qt::TextAlignmentRole).toInt()) &
                    Qt::AlignRight);
    EXPECT_EQ(model->index(jump, kind).data().toString(), QStringLiteral("Продажа"));
    // The highlight is a yellow background on the row's first column, with black text in the
    // difference column.
    EXPECT_EQ(model->index(jump, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(model->index(jump, diff).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(model->index(calm, diff).data(Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_EQ(form->Grid()->columnTitle(diff), QStringLiteral("разница"));
    // The rows of one day show its date once.
    EXPECT_EQ(model->index(jump, 0).data().toString(), QStringLiteral("15.03.2009"));
    // 102 comes after 101 on the same day, so its date cell stays empty.
    EXPECT_EQ(model->index(calm, 0).data().toString(), QString());
    // Loading and formatting the list shows no message.
    EXPECT_TRUE(dialogs->shown().empty());
}

// The shop's own posting of the day is listed: the database recorded its stock value.
TEST_F(StockSums, TodaysOwnPostingIsListed) {
    // A fresh sale, not yet posted, with no RestSuma row. It is listed only if the posting itself
    // records the stock value.
    const qint64 sale = shop.db.addWaybill({.idnakl = 105,
                                            .data = MovementsShop::at(2009, 3, 15, 12),
                                            .idow = 1,
                                            .otkogo = 1,
                                            .komu = 0,
                                            .idk = 2});
    shop.db.addLine({.idgoods = shop.nails, .amount = 1, .price = 3, .idnakl = sale});
    waybills::TUnattendedPosting answers;
    waybills::TNakladPosting::Options options;
    // Fixes the posting moment at 12:04 of the same day, so the sale falls into "Сегодня".
    options.postingMoment = [](const waybills::WaybillRow&) { return MovementsShop::at(2009, 3, 15, 12, 4); };
    ASSERT_EQ(waybills::TNakladPosting(shop.db.conn(), answers, options).Post(sale).outcome,
              waybills::TNakladPosting::Outcome::Posted);
    // Leaving the node and selecting it again makes the form reload the period after the posting.
    form->Tree()->setCurrentItem(node(*form->Tree(), QStringLiteral("Вчера")));
    form->Tree()->setCurrentItem(node(*form->Tree(), QStringLiteral("Сегодня")));
    EXPECT_EQ(numbers(), (QList<int>{101, 102, 105}));
}

TEST_F(StockSums, EveryTreeNodeLoadsItsPeriod) {
    form->Tree()->setCurrentItem(node(*form->Tree(), QStringLiteral("Март")));
    // 103 is dropped for the whole month too, because it has no recorded stock value.
    EXPECT_EQ(numbers(), (QList<int>{101, 102, 104}));
    // A negative jump is a jump too.
    EXPECT_EQ(form->Grid()->model()->index(rowOf(104), 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    // No postings fall on the day before, so the list is empty and the grid shows its placeholder
    // prompt instead of rows.
    form->Tree()->setCurrentItem(node(*form->Tree(), QStringLiteral("Вчера")));
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_TRUE(form->Grid()->IsPromptShown());
    EXPECT_EQ(form->Grid()->Prompt(), QStringLiteral("<нет данных>"));
    form->Tree()->setCurrentItem(node(*form->Tree(), QStringLiteral("7 дней")));
    // The seven-day period reaches back to 10 March and so includes 104.
    EXPECT_EQ(numbers(), (QList<int>{101, 102, 104}));
}

// For an existing waybill, ShowCurrentNaklad moves the waybill query to that waybill and shows no
// message.
TEST_F(StockSums, DoubleClickOpensTheWaybillOrSaysItIsGone) {
    data::Dataset* rows = form->Data().GetDataSet();
    ASSERT_TRUE(rows->locate(QStringLiteral("idnakl"), 101));
    form->ShowCurrentNaklad();
    EXPECT_EQ((*data)->NakladQuery.value(QStringLiteral("idnakl")).toInt(), 101);
    EXPECT_TRUE(dialogs->shown().empty());

    // The waybill was deleted meanwhile (the list read again, as after a deletion elsewhere).
    shop.db.conn().execute(QStringLiteral("delete * from Journal where idnakl = 102"));
    // The form's own list is not reread, so 102 can still be located there while its waybill is
    // gone from the data module's query.
    shop.db.conn().execute(QStringLiteral("delete * from Naklad where idnakl = 102"));
    (*data)->NakladQuery.close();
    (*data)->NakladQuery.open();
    ASSERT_TRUE(rows->locate(QStringLiteral("idnakl"), 102));
    // The waybill cannot be found, so an information message is shown instead.
    form->ShowCurrentNaklad();
    ASSERT_TRUE(dialogs->last());
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Накладная не найдена"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Информация"));
}
