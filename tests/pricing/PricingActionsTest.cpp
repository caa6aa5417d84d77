/*
 * Drives the pricing actions against a Catalogue fixture and checks their effect through SQL on
 * the Goods table and through the form's widgets. Each test gets a fresh fixture, whose
 * constructor selects a section and moves to the first article, so every action starts from a
 * known current row. The tests cover price changes, order marks, the tag and price-list reports
 * and the tag settings window. The report tests read the reports collected by CapturedReports.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

#include "core/IMyRegistry.h"
#include "core/ModuleSeams.h"
#include "fixtures/CapturedReports.h"
#include "goods/CatalogueFixture.h"
#include "pricing/CennicPref.h"
#include "pricing/CennicSettings.h"
#include "pricing/PricingActions.h"

using namespace pricing;

namespace {

class PricingActionsTest : public ::testing::Test {
protected:
    // Every action later works on the section and current article set here; a test that needs
    // another article moves the goods cursor itself.
    PricingActionsTest() {
        c.select(c.paint);
        c.goods().first();
    }
    // Adds rows to the grid's selection without clearing earlier ones. It selects column 0 of each
    // row with the Rows flag, so each whole row counts as selected.
    void selectRows(std::initializer_list<int> rows) {
        QItemSelectionModel* m = c.grid().selectionModel();
        for (int r : rows)
            m->select(c.grid().model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Reads the stored price straight from the database by article mark, so it sees what the
    // action wrote rather than what the grid shows.
    double price(const QString& mark) {
        return c.db
            .scalar(QStringLiteral("select price from Goods where mark=:m"), {{QStringLiteral("m"), mark}})
            .toDouble();
    }
    // Counts the rows whose chk flag is set; the tests expect one mark per changed article.
    int marked() { return c.db.scalar(QStringLiteral("select count(*) from Goods where chk")).toInt(); }

    Catalogue c;
};

TEST_F(PricingActionsTest, TheCatalogueIsOfferedWhileOpen) {
    // While the form is open, it must be the catalogue held by the module seams singleton.
    EXPECT_EQ(TModuleSeams::instance().catalogue, static_cast<ICatalogue*>(c.form));
}

TEST_F(PricingActionsTest, SelectedRowsChangeGetMarksAndTheSelectionGoes) {
    // Rows 1 and 3 are selected, so exactly two articles change and get marked, and the selection
    // is expected to be emptied afterwards.
    selectRows({1, 3});
    actions::ChangePrices(*c.form, PriceKind::Price, 5);
    EXPECT_EQ(marked(), 2);
    EXPECT_TRUE(c.grid().selectionModel()->selectedRows().isEmpty());
    // 100 × 1.05 = 105 for the two chosen enamels only.
    EXPECT_EQ(c.db.scalar(QStringLiteral("select count(*) from Goods where price=105")).toInt(), 2);
    // The list shows the stored prices and marks.
    int shownMarks = 0;
    // Counts marks as the list holds them, which checks that the list was reloaded after the
    // database update.
    for (int r = 0; r < c.goods().recordCount(); ++r)
        if (c.goods().valueAt(r, c.goods().field(QStringLiteral("chk")).index()).toInt() != 0) ++shownMarks;
    EXPECT_EQ(shownMarks, 2);
}

TEST_F(PricingActionsTest, WithoutSelectionOnlyTheCurrentArticle) {
    // No rows are selected here, so the action falls back to the current record at row 4.
    c.goods().moveTo(4);
    const QString mark = c.goods().value(QStringLiteral("mark")).toString();
    actions::ChangePrices(*c.form, PriceKind::Markup, 30);  // 80 × 1.3 = 104 → 104
    EXPECT_EQ(marked(), 1);
    EXPECT_DOUBLE_EQ(price(mark), 104);
    // The same article stays current.
    EXPECT_EQ(c.goods().value(QStringLiteral("mark")).toString(), mark);
}

TEST_F(PricingActionsTest, RoundingFollowsTheMenuItem) {
    QAction* round = c.form->findChild<QAction*>(QStringLiteral("tbxtmDoRound"));
    ASSERT_NE(round, nullptr);
    // With rounding off, -3.3 percent on a price of 100 is expected to give exactly 96.7.
    round->setChecked(false);
    c.goods().first();
    const QString mark = c.goods().value(QStringLiteral("mark")).toString();
    actions::ChangePrices(*c.form, PriceKind::Price, -3.3);
    EXPECT_DOUBLE_EQ(price(mark), 100 * (1 - 0.033));
}

TEST_F(PricingActionsTest, IncludeAndExcludeInTheOrderView) {
    // In the order view, MarkForOrder(true) sets sold to the stock plus one, which orderColour
    // classes as ToOrder; false sets it back to 0.
    c.form->SetViewMode(goods::ViewMode::Order);
    c.goods().first();
    const QString mark = c.goods().value(QStringLiteral("mark")).toString();
    const double stock = c.goods().value(QStringLiteral("rest1")).toDouble();
    actions::MarkForOrder(*c.form, true);
    EXPECT_DOUBLE_EQ(
        c.db.scalar(QStringLiteral("select sold from Goods where mark=:m"), {{QStringLiteral("m"), mark}})
            .toDouble(),
        stock + 1);
    EXPECT_EQ(goods::TGoodsGrid::orderColour(stock + 1, stock, 0), goods::TGoodsGrid::OrderColour::ToOrder);
    actions::MarkForOrder(*c.form, false);
    EXPECT_DOUBLE_EQ(
        c.db.scalar(QStringLiteral("select sold from Goods where mark=:m"), {{QStringLiteral("m"), mark}})
            .toDouble(),
        0);
    // The weeks show in the order column's title.
    actions::ComputeOrder(*c.form, 3);
    EXPECT_EQ(c.grid().columnTitle(goods::TGoodsGrid::colSold), QStringLiteral("заказ\n3 недел."));
    c.form->SetViewMode(goods::ViewMode::Catalogue);
}

TEST_F(PricingActionsTest, TagsOfTheMarkedArticlesOfTheList) {
    CapturedReports reports;
    // Marks two articles directly in the database, and ReopenGoods reloads the list so the tag
    // report sees them.
    c.db.conn().execute(QStringLiteral("update Goods set chk=True where mark in ('Эмаль 2','Эмаль 7')"));
    c.form->ReopenGoods();
    // A repeat count of 2 makes each marked article's tag appear twice, as the counts below check.
    CreateMyRegistry()->WriteInteger(QStringLiteral("Cennic"), QStringLiteral("Repeat"), 2);
    actions::PreviewCennic(*c.form);
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_EQ(reports.last().title, QStringLiteral("Ценники"));
    // Joins the first page's text items with '|' so that the substring checks cover the whole
    // page.
    const QString page = reports.last().pages[0].join(QLatin1Char('|'));
    EXPECT_EQ(page.count(QStringLiteral("Эмаль 2")), 2);
    EXPECT_EQ(page.count(QStringLiteral("Эмаль 7")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("Эмаль 3")));
    EXPECT_TRUE(page.contains(QStringLiteral("100,00")));
}

TEST_F(PricingActionsTest, PriceListOfTheChosenSection) {
    CapturedReports reports;
    // Adds requisites whose name must appear on the price list page.
    c.db.addRequisites(1, QStringLiteral("ИП Ромашка"));
    actions::PriceList(*c.form);
    ASSERT_EQ(reports.shown().size(), 1u);
    const QString page = reports.last().pages[0].join(QLatin1Char('|'));
    // The page must carry the title, the requisites name, the section, one of its articles, a
    // price with a decimal comma and the page number; on failure both the text and the whole page
    // are printed.
    for (const char* text : {"Прайс-лист", "ИП Ромашка", "Краски", "Эмаль 10", "100,00", "стр 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << page.toStdString();
    // An article outside the section chosen in the constructor is expected to be left out.
    EXPECT_FALSE(page.contains(QStringLiteral("Молоток")));
}

TEST_F(PricingActionsTest, TagSettingsWindowCapsTheSizeAtTheSheet) {
    TCennicPref pref(c.form, c.form);
    auto* w = pref.findChild<QLineEdit*>(QStringLiteral("edtWidth"));
    auto* h = pref.findChild<QLineEdit*>(QStringLiteral("edtHeight"));
    w->setText(QStringLiteral("30"));
    h->setText(QStringLiteral("4"));
    // A width of 30 is capped at 20, the value the preview width is compared against, and 20 / 20
    // leaves room for one column.
    pref.applyTypedSize();
    const int ppi = pref.settings().pixelsPerInch;
    EXPECT_EQ(pref.preview()->width(), TCennicSettings::toPixels(20, ppi));
    EXPECT_EQ(pref.settings().columns, 1);
    w->setText(QStringLiteral("5"));
    pref.applyTypedSize();
    // A width of 5 fits 20 / 5 = 4 columns; with a height of 4 the sheet gives 6 rows.
    EXPECT_EQ(pref.settings().columns, 4);
    EXPECT_EQ(pref.settings().rows, 6);
    // Text that is not a number is expected to leave the preview 50 pixels wide.
    w->setText(QStringLiteral("abc"));
    pref.applyTypedSize();
    EXPECT_EQ(pref.preview()->width(), 50);
    // Automatic size: 5 columns and 7 rows make the tag 4 cm wide.
    pref.setAutoSize(true);
    pref.setColumns(5);
    pref.setRows(7);
    EXPECT_EQ(pref.preview()->size(), TCennicSettings::autoTagSize(5, 7, ppi));
    // saveAll stores the settings and load() reads them back, so both the automatic size and its
    // flag survive.
    pref.saveAll();
    EXPECT_EQ(TCennicSettings::load().panel, TCennicSettings::autoTagSize(5, 7, ppi));
    EXPECT_TRUE(TCennicSettings::load().autoSize);
}

}  // namespace
