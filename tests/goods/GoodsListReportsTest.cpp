/*
 * Checks TGoodsListReport on a TdmGoods whose goods table is opened for a single section. Each
 * list is built straight from that table: the goods list follows table order, and the stocktaking
 * list follows a vector of selected row numbers. The tests read each report's title and rows, its
 * captured previews, and its column set-up.
 */
#include <gtest/gtest.h>

#include "fixtures/CapturedReports.h"
#include "fixtures/TestDatabase.h"
#include "goods/GoodsListReport.h"
#include "goods/GoodsSql.h"
#include "goods/dmGoods.h"
#include "platform/data/Dataset.h"
#include "shared/reportmaker/OneBandReport.h"

using namespace goods;

namespace {
struct Shelf {
    TestDatabase db;
    int pieces = db.addUnit(QStringLiteral("шт"));
    int section = db.addSection(QStringLiteral("Посуда"));
    qint64 cup = db.addArticle(section, QStringLiteral("Чашка"), 120, 80, 2.5, 0);
    qint64 pan = db.addArticle(section, QStringLiteral("Кастрюля"), 990.5, 700, 3, 1);
    qint64 fork = db.addArticle(section, QStringLiteral("Вилка"), 35, 20, 0, 12);
    // Declared after the articles, so it is built once they exist, and the constructor opens it on
    // the section.
    TdmGoods dm{nullptr, db.connPtr()};
    Shelf() {
        dm.openGoods(GoodsSql::selectForCondition(
            GoodsSql::sectionCondition(QString::number(section) + QLatin1Char(','), ViewMode::Catalogue)));
    }
    // Finds the table row holding an article by a linear search of idgoods, and returns −1 if no
    // row has it.
    int rowOf(qint64 id) {
        data::Dataset& t = dm.mtbGds();
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.valueAt(r, t.field(QStringLiteral("idgoods")).index()).toLongLong() == id) return r;
        return -1;
    }
};
}  // namespace

TEST(GoodsListReports, SelectedStocktakingListIsNumberedInSelectionOrder) {
    Shelf s;
    // The selection order is pan, fork, cup, whatever order the rows have in the table.
    const std::vector<int> selected = {s.rowOf(s.pan), s.rowOf(s.fork), s.rowOf(s.cup)};
    const TGoodsListReport r =
        TGoodsListReport::stocktaking(s.dm.mtbGds(), &selected, QStringLiteral("''Посуда''  "));
    EXPECT_EQ(r.title(), QStringLiteral("Переучет в разделе ''Посуда''  "));
    ASSERT_EQ(r.rows().size(), 3u);
    // The row holds number, id, name, unit, price, rest1 and rest2. The price is written with two
    // places and a comma (990.5 → "990,50"), while stock has no fixed places (3, and 2.5 → "2,5").
    EXPECT_EQ(r.rows()[0], QStringList({QStringLiteral("1"), QString::number(s.pan),
                                        QStringLiteral("Кастрюля"), QStringLiteral("шт"),
                                        QStringLiteral("990,50"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(r.rows()[1][0], QStringLiteral("2"));
    EXPECT_EQ(r.rows()[1][2], QStringLiteral("Вилка"));
    EXPECT_EQ(r.rows()[2][0], QStringLiteral("3"));
    EXPECT_EQ(r.rows()[2][5], QStringLiteral("2,5"));

    const std::vector<int> none;
    // An empty selection yields no rows.
    EXPECT_TRUE(TGoodsListReport::stocktaking(s.dm.mtbGds(), &none, QString()).rows().empty());
}

TEST(GoodsListReports, GoodsListShowsTheCodeAsNumberInTableOrder) {
    Shelf s;
    const TGoodsListReport r = TGoodsListReport::goodsList(s.dm.mtbGds(), QStringLiteral("''Посуда''  "));
    EXPECT_EQ(r.title(), QStringLiteral("Список товаров  ''Посуда''  "));
    ASSERT_EQ(r.rows().size(), 3u);
    // The table is ordered by name, so Вилка comes first and its id fills the code column.
    EXPECT_EQ(r.rows()[0][1], QString::number(s.fork));  // names in order: Вилка, Кастрюля, Чашка
    // The goods list numbers its rows 1 to 3 in table order.
    EXPECT_EQ(r.rows()[2][0], QStringLiteral("3"));
}

namespace {
// A section of 70 articles: the lists take two pages.
struct LongShelf {
    TestDatabase db;
    int pieces = db.addUnit(QStringLiteral("шт"));
    int section = db.addSection(QStringLiteral("Инструменты"));
    TdmGoods dm{nullptr, db.connPtr()};
    LongShelf() {
        // Numbers are padded to three digits so that name order matches number order, and 70 rows
        // fill two pages.
        for (int i = 1; i <= 70; ++i)
            db.addArticle(section, QStringLiteral("Отвертка %1").arg(i, 3, 10, QLatin1Char('0')), 10 + i, 5,
                          i, 0);
        dm.openGoods(GoodsSql::selectForCondition(
            GoodsSql::sectionCondition(QString::number(section) + QLatin1Char(','), ViewMode::Catalogue)));
    }
};
}  // namespace

TEST(GoodsListReports, BothListsPreviewWithThePageHeaderFromPageTwoOn) {
    LongShelf s;
    CapturedReports captured;
    const QString sections = QStringLiteral("''Инструменты''  ");
    TGoodsListReport::goodsList(s.dm.mtbGds(), sections).print();
    std::vector<int> selected;
    // Rows are selected from the last to the first, so the stocktaking list runs in reverse table
    // order.
    for (int r = 69; r >= 0; --r) selected.push_back(r);
    TGoodsListReport::stocktaking(s.dm.mtbGds(), &selected, sections).print();
    ASSERT_EQ(captured.shown().size(), 2u);
    for (const auto& shown : captured.shown()) {
        ASSERT_EQ(shown.pages.size(), 2u) << shown.title.toStdString();
        const QString title = shown.title;
        // Page 1 has no page header, so the title appears there once. Page 2 shows the title once
        // more, as the header's text, together with the page number and the column captions.
        EXPECT_EQ(shown.pages[0].count(title), 1);  // the title only
        EXPECT_FALSE(shown.pages[0].contains(QStringLiteral("стр 1")));
        EXPECT_EQ(shown.pages[1].count(title), 1);  // the page header's text
        EXPECT_TRUE(shown.pages[1].contains(QStringLiteral("стр 2")));
        EXPECT_TRUE(shown.pages[1].contains(QStringLiteral("название")));
    }
    EXPECT_EQ(captured.shown()[0].title, QStringLiteral("Список товаров  ''Инструменты''  "));
    EXPECT_TRUE(captured.shown()[0].pages[0].contains(QStringLiteral("Отвертка 001")));
    // The selected list runs in selection order: number 1 is the last article of the table.
    const QStringList& first = captured.shown()[1].pages[0];
    const qsizetype at = first.indexOf(QStringLiteral("Отвертка 070"));
    ASSERT_GT(at, 1);
    // The number sits two cells before the name, and the last row of the table is number 1.
    EXPECT_EQ(first[at - 2], QStringLiteral("1"));
}

TEST(GoodsListReports, ColumnsOfTheCatalogueLists) {
    Shelf s;
    TGoodsListReport goods = TGoodsListReport::goodsList(s.dm.mtbGds(), QString());
    // A null selection means the whole table.
    TGoodsListReport stock = TGoodsListReport::stocktaking(s.dm.mtbGds(), nullptr, QString());
    const auto widths = [](reportmaker::TOneBandReport& r) {
        std::vector<double> w;
        for (const auto& c : r.Columns()) w.push_back(c.Width);
        return w;
    };
    // The two lists differ only in the width of the second column, 40 against 45.
    EXPECT_EQ(widths(goods.report()), (std::vector<double>{40, 40, 400, 40, 60, 60, 60}));
    EXPECT_EQ(widths(stock.report()), (std::vector<double>{40, 45, 400, 40, 60, 60, 60}));
    EXPECT_EQ(stock.report().Columns()[1].FieldName, QStringLiteral("ID"));
    EXPECT_EQ(goods.report().Columns()[2].Alignment, reportengine::HAlign::Left);
    EXPECT_EQ(goods.report().Columns()[3].Alignment, reportengine::HAlign::Right);
    EXPECT_EQ(goods.report().PageHeaderText, goods.title());
    EXPECT_FALSE(goods.report().PageHeaderOnFirstPage);
    // The stocktaking list over the whole table reads the goods dataset itself.
    EXPECT_EQ(stock.data(), &s.dm.mtbGds());  // the whole list prints the goods table itself
}
