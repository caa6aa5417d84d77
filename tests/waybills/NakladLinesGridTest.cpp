/*
 * Tests for the waybill lines grid on a form built by NakladFormFixture. They cover picking an
 * article by name or code, the new-article dialog, stocktaking counts, which fields each kind lets
 * the user edit, short-stock colouring, pouring and dropping selections, clearing, discounts,
 * footers and the stored column layout. LinesTest addresses cells by field name, writes text
 * through the grid's item delegate and sends key presses synchronously, so each step has fully run
 * before the next assertion. NewArticleAnswer replaces the new-article seam in TModuleSeams for
 * one scope and puts the previous function back when it is destroyed. Timers are fired by invoking
 * their timeout signal instead of waiting.
 */
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include "NakladFormFixture.h"
#include "core/GoodsMime.h"
#include "core/IMyRegistry.h"
#include "core/Mediator.h"
#include "core/ModuleSeams.h"
#include "platform/data/Money.h"
#include "waybills/ArticlePicker.h"
#include "waybills/NakladHeader.h"
#include "waybills/NakladLinesGrid.h"

#include <QHeaderView>

using namespace waybills;

namespace {

class LinesTest : public NakladFormFixture {
protected:
    // Dereferences form->grid() with no check, so a form must already be open through create() or
    // openForm().
    TNakladLinesGrid& grid() { return *form->grid(); }
    QModelIndex cell(int row, const char* field) {
        return grid().model()->index(row, grid().column(QString::fromLatin1(field)));
    }
    // Types a value into a cell through the grid's editor.
    void typeInto(int row, const char* field, const QString& text) {
        const QModelIndex index = cell(row, field);
        // Makes the target cell current first, as it is when a user edits it, so code that acts on
        // the current cell sees this row and column.
        grid().setCurrentIndex(index);
        // The QLineEdit is never shown; setModelData reads its text and stores it into the model
        // through the grid's delegate, with no editor opened.
        QLineEdit editor;
        editor.setText(text);
        grid().itemDelegate()->setModelData(&editor, grid().model(), index);
    }
    QVariant lineValue(const char* field) { return lines().value(QString::fromLatin1(field)); }
    void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        // sendEvent delivers the press synchronously, so the grid's handlers have finished before
        // key() returns; text is empty unless a caller passes it.
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(w, &e);
    }
};

// Installs a new-name dialog that answers with the given choice while the test runs.
class NewArticleAnswer {
public:
    explicit NewArticleAnswer(std::optional<TNewArticleChoice> answer) {
        previous_ = TModuleSeams::instance().newArticle;
        // The lambda captures this, so the object must outlive every call made through the seam;
        // each call records the typed name in asked and returns the fixed answer, nullopt meaning
        // the dialog was cancelled.
        TModuleSeams::instance().newArticle = [this, answer](QWidget*, sql::Connection&,
                                                             const QString& typed) {
            asked << typed;
            return answer;
        };
    }
    // Restoring the saved seam keeps the scripted answer from leaking into later tests.
    ~NewArticleAnswer() { TModuleSeams::instance().newArticle = previous_; }
    QStringList asked;

private:
    // decltype keeps the saved copy exactly the seam's own function type, so the destructor can
    // assign it back.
    decltype(TModuleSeams::newArticle) previous_;
};

}  // namespace

TEST_F(LinesTest, ArticlePickedByNameBringsTheCataloguesValues) {
    create(kSale);
    grid().OpenPicker(grid().column("idgoodslookup"), QStringLiteral("сах"), false);
    ASSERT_TRUE(grid().namePicker()->isPicking());
    // Exactly one catalogue name matches the typed start, so acceptCurrent takes that article.
    EXPECT_EQ(grid().namePicker()->completer()->completionCount(), 1);
    grid().namePicker()->acceptCurrent();
    EXPECT_FALSE(grid().isPicking());
    // Picking starts a new line that is still in Insert state and not yet posted.
    EXPECT_EQ(lines().state(), data::DatasetState::Insert);
    EXPECT_EQ(lineValue("idgoods").toLongLong(), sugar);
    EXPECT_DOUBLE_EQ(lineValue("price").toDouble(), 50);
    EXPECT_DOUBLE_EQ(lineValue("zak").toDouble(), 40);
    EXPECT_EQ(lineValue("ided").toInt(), 1);
    EXPECT_EQ(lineValue("catnomer").toString(), QStringLiteral("old"));
    // The quantity takes the focus a moment later.
    ASSERT_TRUE(grid().focusTimer()->isActive());
    // Firing timeout directly runs the delayed focus move now, without waiting on the event loop.
    QMetaObject::invokeMethod(grid().focusTimer(), "timeout");
    EXPECT_EQ(grid().currentIndex().column(), grid().column("amount"));

    // The comma is accepted as the decimal separator: "2,5" is stored as 2.5.
    typeInto(0, "amount", QStringLiteral("2,5"));
    key(&grid(), Qt::Key_Return);  // to the price
    key(&grid(), Qt::Key_Return);  // past the last field: stored, and a new line to fill
    // After the second Return the line has been posted; Journal holds exactly this one row.
    const sql::ResultSet r = db.conn().select("select idgoods, amount from Journal");
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 2.5);
    EXPECT_EQ(lines().state(), data::DatasetState::Insert);
    // A fresh line is opened in Insert state, with focus on the name column for the next article.
    EXPECT_EQ(grid().currentIndex().column(), grid().column("idgoodslookup"));
}

TEST_F(LinesTest, ArticlePickedByCodeMatchesTheStartOfTheCode) {
    create(kSale);
    // The code is typed as text; the picker matches it against the start of the article codes.
    grid().OpenPicker(grid().column("idlookup"), QString::number(rice), false);
    grid().codePicker()->acceptCurrent();
    EXPECT_EQ(lineValue("idgoods").toLongLong(), rice);
    // A code that is not in the list is simply not accepted.
    grid().OpenPicker(grid().column("idlookup"), QStringLiteral("999"), false);
    grid().codePicker()->acceptCurrent();
    // "999" matches no code, so idgoods keeps rice from the earlier pick.
    EXPECT_EQ(lineValue("idgoods").toLongLong(), rice);
}

TEST_F(LinesTest, HiddenArticlesCannotBePickedIntoAnOpenWaybill) {
    db.conn().execute("update Goods set hidden=true where idgoods=:i", {{"i", juice}});
    Mediator::TRefreshLookupsByGoodsTableCommand refresh;
    create(kSale);
    // Sending the command once the form exists makes its lookups reread Goods, so the hidden flag
    // reaches the open picker.
    Mediator::Send(refresh);
    grid().OpenPicker(grid().column("idgoodslookup"), QStringLiteral("Сок"), false);
    // The hidden article gives no completions at all.
    EXPECT_EQ(grid().namePicker()->completer()->completionCount(), 0);
    grid().namePicker()->acceptCurrent();  // a sale does not create articles
    EXPECT_TRUE(lineValue("idgoods").isNull());
}

TEST_F(LinesTest, NewNameInAReceiptBecomesAnArticle) {
    create(kReceipt);
    NewArticleAnswer answer(TNewArticleChoice{QStringLiteral("Чай «Майский» 'зелёный'"), 1});
    // The trailing spaces are typed on purpose; the check below shows they are trimmed before the
    // dialog is asked. The quotes and guillemets show that such characters survive the insert into
    // Goods.
    grid().OpenPicker(grid().column("idgoodslookup"), QStringLiteral("Чай «Майский» 'зелёный'  "), false);
    grid().namePicker()->acceptCurrent();
    EXPECT_EQ(answer.asked, QStringList({QStringLiteral("Чай «Майский» 'зелёный'")}));
    const qint64 tea =
        db.conn()
            .scalar("select idgoods from Goods where mark=:m", {{"m", "Чай «Майский» 'зелёный'"}})
            .toLongLong();
    ASSERT_GT(tea, 0);
    // ided 1 comes from the second member of the scripted TNewArticleChoice.
    EXPECT_EQ(db.goodsValue(tea, "ided").toInt(), 1);
    EXPECT_EQ(lineValue("idgoods").toLongLong(), tea);
    EXPECT_FALSE(grid().focusTimer()->isActive());  // the focus stays for the new article's figures
    // Delivers the events posted to the catalogue so its reopen request is counted, exactly once.
    QCoreApplication::sendPostedEvents(&catalogue);
    EXPECT_EQ(catalogue.reopened, 1);
}

TEST_F(LinesTest, CancelledNewNameLeavesTheLineEmpty) {
    create(kReceipt);
    NewArticleAnswer answer(std::nullopt);
    // The line already holds sugar; after the cancel both idgoods and price are Null, so the
    // earlier article's values are cleared, not kept.
    grid().TakeArticle(sugar);
    grid().OpenPicker(grid().column("idgoodslookup"), QStringLiteral("Халва"), false);
    grid().namePicker()->acceptCurrent();
    EXPECT_EQ(answer.asked.size(), 1);
    EXPECT_TRUE(lineValue("idgoods").isNull());
    EXPECT_TRUE(lineValue("price").isNull());
    // A cancelled dialog inserts nothing into Goods.
    EXPECT_EQ(db.conn().scalar("select count(*) from Goods where mark='Халва'").toInt(), 0);
}

TEST_F(LinesTest, CountedStockIsStoredAsTheDifference) {
    create(kStocktaking);
    form->AddGoods({sugar, juice});  // sugar 15 in the shop, juice Null
    ASSERT_EQ(lineCount(), 2);
    lines().first();  // sugar
    EXPECT_DOUBLE_EQ(lineValue("frest").toDouble(), 15);
    typeInto(lines().currentRow(), "frest", QStringLiteral("12"));
    // Counted 12 against a recorded 15 gives 12 − 15 = −3.
    EXPECT_DOUBLE_EQ(lineValue("amount").toDouble(), -3);
    lines().next();  // juice: nothing recorded
    typeInto(lines().currentRow(), "frest", QStringLiteral("12"));
    // A Null recorded stock counts as 0, so the difference equals the count: 12.
    EXPECT_DOUBLE_EQ(lineValue("amount").toDouble(), 12);
    // Posts juice's line before its count is emptied, so the next edit works on a stored row.
    lines().checkBrowseMode();
    // An emptied count is 0.
    typeInto(lines().currentRow(), "frest", QString());
    EXPECT_DOUBLE_EQ(lineValue("frest").toDouble(), 0);
    // The emptied count becomes 0, and 0 against juice's Null stock gives a difference of 0.
    EXPECT_DOUBLE_EQ(lineValue("amount").toDouble(), 0);
}

TEST_F(LinesTest, StocktakingTakesOnlyTheCountedStock) {
    create(kStocktaking);
    form->AddGoods({sugar});
    // Only frest can be edited; amount follows from it, and price is read-only.
    EXPECT_TRUE(grid().model()->flags(cell(0, "frest")) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid().model()->flags(cell(0, "amount")) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid().model()->flags(cell(0, "price")) & Qt::ItemIsEditable);
    // After pouring, the cursor is placed on the count column.
    EXPECT_EQ(grid().currentIndex().column(), grid().column("frest"));
}

TEST_F(LinesTest, EditableFieldsFollowTheKind) {
    // Each row lists the fields a kind lets the user edit, in column order, joined by single
    // spaces.
    const struct {
        int idk;
        const char* editable;
    } cases[] = {{kReceipt, "edizm1 catnomer amount zak price"},  // a receipt chooses the unit too
                 {kSale, "amount price"},
                 {kTransfer, "amount"},
                 {kCustomerReturn, "amount price"},
                 {kWriteOff, "amount"},
                 {kSupplierReturn, "amount zak price"}};
    for (const auto& c : cases) {
        create(c.idk);
        form->AddGoods({sugar});
        QStringList editable;
        for (int col = 0; col < grid().columnCount(); ++col)
            if (grid().model()->flags(grid().model()->index(0, col)) & Qt::ItemIsEditable)
                editable << grid().fieldName(col);
        // Streaming c.idk names the kind that failed.
        EXPECT_EQ(editable.join(QLatin1Char(' ')), QString::fromLatin1(c.editable)) << c.idk;
    }
}

TEST_F(LinesTest, ShortStockIsColouredWhileTheWaybillIsOpen) {
    const qint64 n = create(kSale);
    db.conn().execute("update Goods set rest1=2 where idgoods=:i", {{"i", rice}});
    db.addLine(n, rice, 2);
    db.addLine(n, rice, 1);
    db.addLine(n, sugar, 1);
    data().GoodsTable.refresh();
    form->RefreshLookupsByGoodsTable();
    // The order matters: Goods is reread, then the lookups, then the lines, so the colouring sees
    // the new stock.
    form->AutoRefreshTick();  // the lines read again
    const auto background = [&](int row) {
        return grid().model()->data(cell(row, "amount"), Qt::BackgroundRole);
    };
    // Rice's two lines total 2 + 1 = 3 against a stock of 2, so both rows are coloured even though
    // each alone would fit.
    EXPECT_EQ(background(0).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(background(1).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(background(2).isValid());
    // A receipt takes whatever it likes.
    form->header()->PickKind(kReceipt);
    // After switching to a receipt, the same line has no background.
    EXPECT_FALSE(background(0).isValid());
}

TEST_F(LinesTest, PouringASelectionLeavesOutWhatTheShopDoesNotHave) {
    create(kSale);
    // Three rows chosen in the catalogue; rice has nothing in the shop.
    form->AddGoods({sugar, rice, juice});
    // Of the three chosen articles, rice is left out because the shop has none of it.
    EXPECT_EQ(lineCount(), 2);
    // One row is taken whatever its stock.
    form->AddGoods({rice});
    EXPECT_EQ(lineCount(), 3);
    // The last line poured becomes current, with focus on its amount.
    EXPECT_EQ(lines().currentRow(), 2);
    EXPECT_EQ(grid().currentIndex().column(), grid().column("amount"));
    // The footer of the number column shows the line count, 3.
    EXPECT_EQ(grid().footerText(grid().column("recnomer")), QStringLiteral("3"));
}

TEST_F(LinesTest, DropsFromTheCatalogueAddArticlesAndSections) {
    create(kReceipt);
    std::unique_ptr<QMimeData> articles(GoodsMime::goodsData({juice}));
    // A payload that no widget of this program dragged does nothing.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, articles.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &drop);
    EXPECT_EQ(lineCount(), 0);
    // What the grid reports of a drop from the catalogue's goods grid and its tree.
    emit grid().articlesDropped(GoodsMime::goodsIds(articles.get()));
    EXPECT_EQ(lineCount(), 1);
    // With no catalogue to name its selection, the dragged section alone is poured.
    emit grid().sectionDropped(1);
    // Pouring section 1 adds three lines, so the count goes from 1 to 4.
    EXPECT_EQ(lineCount(), 4);
}

TEST_F(LinesTest, EmptyWaybillAsksForTheCatalogueOnEnter) {
    create(kSale);
    // Return on an empty grid opens a new line and asks for the catalogue once.
    key(&grid(), Qt::Key_Return);
    EXPECT_EQ(lines().state(), data::DatasetState::Insert);
    EXPECT_EQ(catalogue.opened, 1);
    // Articles dragged in then replace the empty line.
    form->AddGoods({sugar});
    EXPECT_EQ(lineCount(), 1);
    // The empty line is dropped rather than kept, leaving one posted line in Browse state.
    EXPECT_EQ(lines().state(), data::DatasetState::Browse);
}

TEST_F(LinesTest, ClearingAsksAndEmptiesTheWaybill) {
    const qint64 n = create(kSale);
    db.addLine(n, sugar, 1);
    db.addLine(n, rice, 1);
    form->AutoRefreshTick();
    // The confirmation answers Cancel, so both lines stay.
    dialogs->queueAnswer(ui::Cancel);
    form->ClearNaklad();
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Удалить все записи из накладной?"));
    // Ctrl+Del with every line selected clears the whole waybill.
    grid().selectAll();
    dialogs->queueAnswer(ui::Ok);
    key(&grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(lineCount(), 0);
    // The lines are removed from Journal too, not just from the grid.
    EXPECT_EQ(db.conn().scalar("select count(*) from Journal where idnakl=:n", {{"n", n}}).toInt(), 0);
}

TEST_F(LinesTest, SaleDiscountsChangeTheCurrentLineOrTheSelection) {
    const qint64 n = create(kSale);
    const qint64 first = db.addLine(n, sugar, 3, 100, 80);
    const qint64 second = db.addLine(n, rice, 10, 50, 40);
    form->AutoRefreshTick();
    lines().first();
    // Only the first row is selected, so only its price takes the discount: 100 × 0.95 = 95, while
    // rice stays at 50.
    grid().selectRowNumber(0, false);
    form->action("Discont5")->trigger();
    EXPECT_DOUBLE_EQ(db.lineValue(first, "price").toDouble(), 95);
    EXPECT_DOUBLE_EQ(db.lineValue(second, "price").toDouble(), 50);
    EXPECT_EQ(lines().value("idoper").toLongLong(), first);  // back on the line

    // "Всего на сумму" over both lines: 285 + 500 → 1000.
    grid().selectAll();
    form->totalEdit()->setText(QStringLiteral("1000"));
    form->TotalEntered();
    // The total field is emptied once its value has been spread over the lines.
    EXPECT_TRUE(form->totalEdit()->text().isEmpty());
    // The prices are scaled so that 3 × p1 + 10 × p2 comes to 1000; the tolerance allows for
    // rounding.
    EXPECT_NEAR(db.lineValue(first, "price").toDouble() * 3 + db.lineValue(second, "price").toDouble() * 10,
                1000, 1e-3);

    // Text that is not a number is refused with a warning dialog.
    form->totalEdit()->setText(QStringLiteral("тысяча"));
    form->TotalEntered();
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("В поле  [Всего на сумму]  нужно вводить только число"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание!"));
}

TEST_F(LinesTest, DiscountsLeaveOtherKindsAlone) {
    const qint64 n = create(kReceipt);
    const qint64 line = db.addLine(n, sugar, 3, 100, 80);
    form->AutoRefreshTick();
    form->ChangeLinePrices(PriceChange::Percent10);
    form->ChangeLinePrices(PriceChange::AtCost);
    // In a receipt neither the percent discount nor the move to cost changes the price, which
    // stays at 100.
    EXPECT_DOUBLE_EQ(db.lineValue(line, "price").toDouble(), 100);
}

// The lines grid shares its object name with the journal's grid; its settings are kept apart, and
// what an earlier version stored under the shared name is taken over once and not lost.
TEST_F(LinesTest, LayoutStoredUnderTheJournalsNameMovesToItsOwn) {
    // Settings are written under the journal grid's name, as if the lines grid had stored them
    // there.
    IMyRegistryPtr reg = CreateMyRegistry();
    IMyDictionaryPtr hidden = CreateMyDictionary();
    hidden->AddInteger(QStringLiteral("catnomer"), 0);
    reg->WriteDict(QStringLiteral("JournalGrid"), QStringLiteral("VisibleCols"), hidden);
    IMyDictionaryPtr journal = CreateMyDictionary();
    journal->Add(QStringLiteral("data"), QStringLiteral("80;1"));
    reg->WriteDict(QStringLiteral("JournalGrid"), QStringLiteral("Columns"), journal);

    create(kReceipt);
    // The hidden catnomer column is honoured when the form opens.
    EXPECT_FALSE(grid().isColumnVisible(grid().column("catnomer")));
    EXPECT_EQ(reg->ReadDict(QStringLiteral("NakladLinesGrid"), QStringLiteral("VisibleCols"))
                  ->GetInteger(QStringLiteral("catnomer"), 1),
              0);
    // The journal's VisibleCols entries are moved to the lines grid's own key and removed from the
    // shared one.
    EXPECT_EQ(reg->ReadDict(QStringLiteral("JournalGrid"), QStringLiteral("VisibleCols"))->Count(), 0);
    // The journal's Columns entry is left as it was.
    EXPECT_EQ(reg->ReadDict(QStringLiteral("JournalGrid"), QStringLiteral("Columns"))
                  ->GetValue(QStringLiteral("data")),
              QStringLiteral("80;1"));

    // The column order and widths an earlier version kept with the window.
    const int amount = grid().column("amount");
    grid().horizontalHeader()->resizeSection(amount, 123);
    const QString state = QString::fromLatin1(grid().horizontalHeader()->saveState().toBase64());
    closeForm();
    // The own state key is removed and the same layout is written under the shared key, then the
    // form opens again.
    reg->DeleteValue(QStringLiteral("NakladForm"), QStringLiteral("NakladLinesGrid.<P>.State"));
    reg->WriteString(QStringLiteral("NakladForm"), QStringLiteral("JournalGrid.<P>.State"), state);
    openForm();
    // The default "gone" comes back, so the shared key has been removed after its value was moved.
    EXPECT_EQ(reg->ReadString(QStringLiteral("NakladForm"), QStringLiteral("JournalGrid.<P>.State"),
                              QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_EQ(reg->ReadString(QStringLiteral("NakladForm"), QStringLiteral("NakladLinesGrid.<P>.State"), {}),
              state);
}

// The name column says how to open its list again; each footer says what it sums, in money's one
// way of writing.
TEST_F(LinesTest, TitlesAndFootersSayWhatTheyHold) {
    const qint64 n = create(kSale);
    // 30 × 50 gives a sales total of 1500.
    db.addLine(n, sugar, 30, 50, 40);
    data().JournalQuery.refresh();
    grid().RecalcTotals();
    const int name = grid().column("idgoodslookup"), sales = grid().column("onsum");
    EXPECT_EQ(grid().model()->headerData(name, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("ALT+Down - выпадающий список"));
    EXPECT_EQ(grid().columnSpec(sales).footerToolTip, QStringLiteral("Сумма накладной по ценам продажи"));
    EXPECT_EQ(grid().footerText(sales), data::moneyText(1500.0));
    // The message shows the expected eight-character form of 1500.
    EXPECT_EQ(grid().footerText(sales).size(), 8) << "1 500,00";
}
