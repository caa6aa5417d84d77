/*
 * Checks the data grid's per-column filter entries, its column-title sorting and its stored column
 * layout, over in-memory goods tables. An entry typed into a column is cleaned according to the
 * column's type. applyFilter then turns the entries, through the filtering strategy set on the
 * grid, into a filter string and a sort order on the table, and marks the filtered columns as
 * sorted ascending. A sorting strategy handles title clicks, and the column layout is saved and
 * restored in the settings under the grid's object name.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>

#include "GoodsTables.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "goods/GoodsFiltering.h"
#include "goods/GoodsSorting.h"
#include "platform/data/DataSource.h"
#include "shared/grid/DBGridEh.h"
#include "shared/grid/GridExceptions.h"
#include "shared/grid/GridSorting.h"

namespace {

// The goods grid of the catalogue over the memory table, with the goods filtering.
class GoodsGridTest : public ::testing::Test {
protected:
    // The grid reads the goods table through the data source; the column list fixes the column
    // indexes that col() looks up.
    GoodsGridTest() : source(&t.goods) {
        grid.setObjectName("GoodsGrid");
        grid.setDataSource(&source);
        grid.setColumns({"procent", "ID", "mark", "edizm", "price", "rest1", "rest2", "done"});
        grid.SetFiltering(std::make_shared<TGoodsFiltering>());
    }
    int col(const char* field) const { return grid.columnOfField(field); }
    // Reads mark in the table's current order, so the result reflects both the filter and the
    // sort.
    QStringList marks() {
        QStringList m;
        for (int row = 0; row < t.goods.recordCount(); ++row)
            m << t.goods.valueAt(row, t.goods.field("mark").index()).toString();
        return m;
    }
    // Sets the column's entry, which the grid cleans according to the column type.
    void type(const char* field, const QString& text) { grid.setFilterText(col(field), text); }

    GoodsTables t;
    data::DataSource source;
    TDBGridEh grid;
};

TEST_F(GoodsGridTest, EntriesBecomeTheFilterAndTheSortOrder) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* filter;
        const char* sort;
        QStringList marks;
    };
    // The mark entry "abc def" becomes the pattern '%abc %'. A bare price becomes a range of half
    // a hundredth either side, written with decimal commas (4,995 to 5,005). ID filters the
    // idgoods field, and a unit name becomes a list of ided values. The expected sort starts with
    // the first filtered field, then mark, then the other filtered fields.
    const Case cases[] = {
        {{{"mark", "abc def"}}, "(mark Like '%abc %')", "mark", {"abc  xyz", "Abc def"}},
        {{{"price", "5"}, {"rest1", "<=1"}},
         "(price >= 4,995) and (price < 5,005) and (rest1 <=1)",
         "price,mark,rest1",
         {"Abc def"}},
        {{{"ID", "1"}}, "(ID Like '%1%')", "idgoods,mark", {"Abc def"}},
        {{{"rest2", "<= 100"}}, "(rest2 <=100)", "rest2,mark", {"Другое", "xabcx", "abc  xyz"}},
        {{{"edizm", "шт"}}, "(ided = 1 or ided = 3)", "edizm,mark", {"Abc def", "Другое", "xabcx"}},
    };
    for (const auto& c : cases) {
        // Clears the previous case's entries so that each case starts unfiltered.
        grid.ResetColumnFilters();
        for (const auto& [field, text] : c.typed) type(field, QString::fromUtf8(text));
        grid.applyFilter();
        EXPECT_EQ(t.goods.filter(), QString::fromUtf8(c.filter));
        EXPECT_TRUE(t.goods.isFiltered());
        EXPECT_EQ(t.goods.sort(), QString::fromUtf8(c.sort));
        EXPECT_EQ(marks(), c.marks) << c.filter;
        // Every filtered column shows an ascending marker, while the unfiltered procent column
        // shows none.
        for (const auto& [field, text] : c.typed)
            EXPECT_EQ(grid.sortMarker(col(field)), ui::SortMarker::Ascending);
        EXPECT_EQ(grid.sortMarker(col("procent")), ui::SortMarker::None);
    }
}

TEST_F(GoodsGridTest, TypedEntriesAreCleanedByTheColumnType) {
    // Numeric entries lose their spaces and entries with letters are emptied. In "1.234,5" the
    // first separator becomes the decimal comma and later ones are dropped, giving "1,2345". Text
    // entries are kept as typed.
    type("rest2", "<= 100");
    EXPECT_EQ(grid.filterText(col("rest2")), "<=100");
    type("price", "около 5");
    EXPECT_EQ(grid.filterText(col("price")), "");
    type("price", "1.234,5");
    EXPECT_EQ(grid.filterText(col("price")), "1,2345");
    type("mark", " abc ");
    EXPECT_EQ(grid.filterText(col("mark")), " abc ");
}

TEST_F(GoodsGridTest, ColumnWithoutConditionLeavesADanglingAndThatIsRefused) {
    ScriptedDialogsScope dialogs;
    // First filtered column (a calculated one): contributes nothing, the rest filters.
    type("procent", "1");
    type("rest1", ">2");
    grid.applyFilter();
    EXPECT_EQ(t.goods.filter(), "(rest1 >2)");

    // After another filtered column: "... and " cannot be applied.
    grid.ResetColumnFilters();
    type("mark", "abc");
    type("done", "1");
    try {
        grid.applyFilter();
        FAIL() << "a dangling 'and' was applied";
    } catch (const EMyDBGridEhInvalidFilter& e) {
        EXPECT_EQ(e.message(),
                  "Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");
    }
    // After the failure the table shows all four records again, unsorted, and both the mark entry
    // and its marker are cleared.
    EXPECT_FALSE(t.goods.isFiltered());
    EXPECT_EQ(t.goods.recordCount(), 4);
    EXPECT_EQ(grid.filterText(col("mark")), "");
    EXPECT_EQ(grid.sortMarker(col("mark")), ui::SortMarker::None);
    EXPECT_TRUE(t.goods.sort().isEmpty());

    // From the filter row the failure reaches the user as an error box.
    type("mark", "abc");
    type("done", "1");
    grid.flushFilter();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->caption, "Ошибка");
    EXPECT_EQ(dialogs->last()->text,
              "Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");
}

TEST_F(GoodsGridTest, ClearingTheLastEntryUnfiltersAndClearsTheSort) {
    type("price", "5");
    grid.applyFilter();
    ASSERT_TRUE(t.goods.isFiltered());
    // Emptying the only entry removes the filter, the sort and every column's marker.
    type("price", "");
    grid.applyFilter();
    EXPECT_FALSE(t.goods.isFiltered());
    EXPECT_EQ(t.goods.recordCount(), 4);
    EXPECT_TRUE(t.goods.sort().isEmpty());
    for (int c = 0; c < grid.columnCount(); ++c) EXPECT_EQ(grid.sortMarker(c), ui::SortMarker::None);
}

TEST_F(GoodsGridTest, CodeColumnSortsByNumberOnTitleClicks) {
    grid.SetSorting(std::make_shared<TGoodsSorting>());
    // Collects field 0 of each record in table order.
    auto ids = [&] {
        QList<int> v;
        for (int row = 0; row < t.goods.recordCount(); ++row) v << t.goods.valueAt(row, 0).toInt();
        return v;
    };
    grid.clickTitle(col("ID"));
    // Numeric order is 2, 3, 4, 10, whereas text order would put 10 first; the second click
    // reverses it.
    EXPECT_EQ(ids(), (QList<int>{2, 3, 4, 10}));
    grid.clickTitle(col("ID"));
    EXPECT_EQ(ids(), (QList<int>{10, 4, 3, 2}));
    grid.clickTitle(col("price"));
    EXPECT_EQ(t.goods.sort(), "price");
    // A plain click on price replaces the sort, and a Control click appends idgoods as a second
    // key.
    grid.clickTitle(col("ID"), Qt::ControlModifier);
    EXPECT_EQ(t.goods.sort(), "price,idgoods");
}

TEST(GridSorting, TitleClicksSortTheGridByItsMarkers) {
    GoodsTables t;
    data::DataSource source(&t.goods);
    TDBGridEh grid;
    grid.setDataSource(&source);
    grid.SetSorting(std::make_shared<TGridSorting>());
    const int mark = grid.columnOfField("mark");
    // Clicks cycle the mark column from ascending to descending to unsorted.
    grid.clickTitle(mark);
    EXPECT_EQ(t.goods.sort(), "mark");
    grid.clickTitle(mark);
    EXPECT_EQ(t.goods.sort(), "mark DESC");
    grid.clickTitle(mark);
    EXPECT_TRUE(t.goods.sort().isEmpty());
}

TEST(DBGridEh, GridWithoutFilteringStillCleansEntries) {
    GoodsTables t;
    data::DataSource source(&t.goods);
    TDBGridEh grid;
    grid.setDataSource(&source);
    // Even without a filtering strategy, the integer idgoods entry "1.5" is cleaned to "15".
    grid.setFilterText(grid.columnOfField("idgoods"), "1.5");
    EXPECT_EQ(grid.filterText(grid.columnOfField("idgoods")), "15");
}

TEST(DBGridEh, FilterListKeepsAtMostFourPlainEntries) {
    struct Case {
        QStringList given;
        QStringList kept;
    };
    // Parenthesised entries such as (Все) and (Пустые) are dropped, and then only the first four
    // plain entries are kept; an empty list stays empty.
    const Case cases[] = {
        {{"(Все)", "(Пустые)", "(Не пустые)", "(Настроить...)", "1", "2"}, {"1", "2"}},
        {{"(Все)", "a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        QStringList items = c.given;
        TDBGridEh::FillFilterList(items);
        EXPECT_EQ(items, c.kept);
    }
}

// Order, widths and visibility come back under the grid's name; the fixed columns keep their place.
TEST(DBGridEh, ColumnLayoutIsStoredUnderTheGridsName) {
    TempSettings settings;
    GoodsTables t;
    data::DataSource source(&t.goods);
    const QStringList fields = {"ID", "mark", "price", "rest1"};
    {
        TDBGridEh grid;
        grid.setObjectName("JournalGrid");
        grid.setDataSource(&source);
        grid.setColumns(fields);
        QHeaderView* titles = grid.horizontalHeader();
        // Starting from ID, mark, price, rest1: moving rest1 to position 1 gives ID, rest1, mark,
        // price, and moving ID to the end gives rest1, mark, price, ID.
        titles->moveSection(titles->visualIndex(grid.columnOfField("rest1")), 1);
        titles->moveSection(titles->visualIndex(grid.columnOfField("ID")), 3);
        grid.setColumnWidth(grid.columnOfField("price"), 77);
        grid.setColumnVisible(grid.columnOfField("mark"), false);
        grid.SaveColumnLayout();
    }
    auto visualOrder = [](const TDBGridEh& grid) {
        QStringList order;
        for (int v = 0; v < grid.columnCount(); ++v)
            order << grid.fieldName(grid.horizontalHeader()->logicalIndex(v));
        return order;
    };
    TDBGridEh again;
    again.setObjectName("JournalGrid");
    again.setDataSource(&source);
    again.setColumns(fields);
    ASSERT_TRUE(again.RestoreColumnLayout());
    EXPECT_EQ(visualOrder(again), QStringList({"rest1", "mark", "price", "ID"}));
    EXPECT_EQ(again.columnWidth(again.columnOfField("price")), 77);
    EXPECT_FALSE(again.isColumnVisible(again.columnOfField("mark")));
    EXPECT_TRUE(again.isColumnVisible(again.columnOfField("ID")));

    TDBGridEh fixed;
    fixed.setObjectName("JournalGrid");
    fixed.setDataSource(&source);
    fixed.setColumns(fields);
    ui::DataGrid::Options options;
    // With one frozen column, ID stays at visual position 0 and the rest follow in their saved
    // order.
    options.frozenColumns = 1;
    fixed.setOptions(options);
    ASSERT_TRUE(fixed.RestoreColumnLayout());
    EXPECT_EQ(visualOrder(fixed), QStringList({"ID", "rest1", "mark", "price"}));

    TDBGridEh other;
    other.setObjectName("GoodsGrid");
    other.setDataSource(&source);
    // Nothing was saved under GoodsGrid, so restoring returns false.
    EXPECT_FALSE(other.RestoreColumnLayout());
}

}  // namespace
