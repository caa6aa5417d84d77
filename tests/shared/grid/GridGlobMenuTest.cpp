/*
 * Tests the grid's column menu: which columns it offers, and how a click hides or shows a column
 * and stores the choice. Choices go into the VisibleCols dictionary under the grid's object name.
 * ApplyVisibleCols brings stored choices back when a grid is built again. Every test runs inside
 * TempSettings, so registry writes stay out of the real settings. MenuGrid wires a MemTable
 * through a DataSource into a TDBGridEh and attaches the goods menu, while the journal test wires
 * its own grid.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "GoodsTables.h"
#include "core/IMyRegistry.h"
#include "fixtures/TempSettings.h"
#include "goods/GoodsGridGlobMenu.h"
#include "platform/data/DataSource.h"
#include "shared/grid/DBGridEh.h"
#include "shared/grid/GridGlobMenu.h"

namespace {

// The goods grid with its column menu, on temporary settings.
struct MenuGrid {
    explicit MenuGrid(data::MemTable& goods) : source(&goods) {
        // The object name is the registry key the menu reads and writes, as ReadDict("GoodsGrid",
        // "VisibleCols") below relies on.
        grid.setObjectName("GoodsGrid");
        grid.setDataSource(&source);
        grid.setColumns({"ID", "mark", "price", "rest1", "rest2", "procent"});
        menu->AttachGrid(&grid);
    }
    int col(const char* field) const { return grid.columnOfField(field); }
    // Each title gets "+" when its item is checked and "-" when not, so one list shows both what
    // is offered and its state.
    QStringList menuTitles() {
        QMenu m;
        grid.buildColumnMenu(m);
        QStringList titles;
        for (QAction* a : m.actions()) titles << a->text() + (a->isChecked() ? "+" : "-");
        return titles;
    }
    // Clicks the menu item of a field and returns its check mark afterwards.
    bool click(const char* field) {
        QMenu m;
        grid.buildColumnMenu(m);
        // Menu items carry the field name as object name, so an item is found by field even when
        // its column has another title.
        for (QAction* a : m.actions())
            if (a->objectName() == field) {
                a->trigger();
                return a->isChecked();
            }
        ADD_FAILURE() << "no menu item for " << field;
        return false;
    }

    // Declared in this order so the menu is destroyed first, then the grid, and the data source
    // the grid points to last.
    data::DataSource source;
    TDBGridEh grid;
    std::shared_ptr<TGridGlobMenu> menu = std::make_shared<TGoodsGridGlobMenu>();
};

TEST(GridGlobMenu, OffersTheMenuColumnsWithTheirVisibility) {
    TempSettings settings;
    GoodsTables t;
    MenuGrid g(t.goods);
    // Titles set here replace the field names as menu text, while each item's object name stays
    // the field name.
    g.grid.setColumnTitle(g.col("price"), "цена");
    g.grid.setColumnTitle(g.col("rest1"), "Магазин");
    g.grid.setColumnVisible(g.col("rest2"), false);
    // "mark" stays out of the goods menu.
    EXPECT_EQ(g.menuTitles(), QStringList({"ID+", "цена+", "Магазин+", "rest2-", "procent+"}));
}

TEST(GridGlobMenu, HiddenColumnStaysHiddenWhenTheWindowOpensAgain) {
    TempSettings settings;
    GoodsTables t;
    {
        MenuGrid g(t.goods);
        // Clicking a checked item unchecks it, hides the column and stores the choice at once: "0"
        // for price, "1" for the other offered columns, nothing for the unoffered mark.
        EXPECT_FALSE(g.click("price"));
        EXPECT_FALSE(g.grid.isColumnVisible(g.col("price")));
        const IMyDictionaryPtr stored = CreateMyRegistry()->ReadDict("GoodsGrid", "VisibleCols");
        EXPECT_EQ(stored->GetValue("price"), "0");
        EXPECT_EQ(stored->GetValue("rest1"), "1");
        EXPECT_FALSE(stored->HasKey("mark"));
    }
    // A new grid on the same settings takes the stored choice only once ApplyVisibleCols runs.
    MenuGrid again(t.goods);
    again.grid.setColumnVisible(again.col("rest2"), false);  // hidden by the program
    again.menu->ApplyVisibleCols();
    EXPECT_FALSE(again.grid.isColumnVisible(again.col("price")));
    EXPECT_TRUE(again.grid.isColumnVisible(again.col("rest1")));
    EXPECT_FALSE(again.grid.isColumnVisible(again.col("rest2")));  // stored "1" never shows it
    EXPECT_TRUE(again.grid.isColumnVisible(again.col("ID")));
}

TEST(GridGlobMenu, ColumnMissingFromTheStoredChoiceShowsAsTheProgramSetIt) {
    TempSettings settings;
    GoodsTables t;
    // Only rest1 is stored. price has no entry, so it keeps the visibility the program gave it.
    IMyDictionaryPtr dict = CreateMyDictionary();
    dict->AddInteger("rest1", 0);
    CreateMyRegistry()->WriteDict("GoodsGrid", "VisibleCols", dict);
    MenuGrid g(t.goods);
    g.menu->ApplyVisibleCols();
    EXPECT_FALSE(g.grid.isColumnVisible(g.col("rest1")));
    EXPECT_TRUE(g.grid.isColumnVisible(g.col("price")));
}

TEST(GridGlobMenu, TheLastVisibleColumnIsNeverHidden) {
    TempSettings settings;
    GoodsTables t;
    MenuGrid g(t.goods);
    // Hides every column except ID, leaving ID as the one visible column.
    for (const char* f : {"mark", "price", "rest1", "rest2", "procent"})
        g.grid.setColumnVisible(g.col(f), false);
    ASSERT_EQ(g.grid.visibleColumnCount(), 1);
    EXPECT_FALSE(g.click("ID"));                       // the mark turns over ...
    EXPECT_TRUE(g.grid.isColumnVisible(g.col("ID")));  // ... but the column stays
    EXPECT_EQ(g.menuTitles().first(), "ID+");          // and the menu shows it again when reopened
}

TEST(GridGlobMenu, FocusGoesToTheFirstEditableVisibleColumn) {
    TempSettings settings;
    GoodsTables t;
    // Marks ID read-only before the grid is built, so the focus has to pass over it.
    t.goods.field("ID").setReadOnly(true);
    MenuGrid g(t.goods);
    // In the order procent, ID, mark, price, the focus skips procent, the read-only ID and the
    // hidden mark, and lands on price.
    g.grid.setColumns({"procent", "ID", "mark", "price"});
    g.grid.setColumnVisible(g.grid.columnOfField("mark"), false);
    g.menu->FocusFirstEditable();
    EXPECT_EQ(g.grid.currentField()->name(), "price");
}

TEST(GridGlobMenu, WaybillLinesMenuKeepsItsFixedColumnsOut) {
    TempSettings settings;
    GoodsTables t;
    data::DataSource source(&t.goods);
    TDBGridEh grid;
    grid.setObjectName("JournalGrid");
    grid.setDataSource(&source);
    grid.setColumns({"idgoods", "mark", "price", "edizm"});
    // The journal menu keeps idgoods and edizm out of its offer even though the grid shows both.
    TJournalGridGlobMenu menu;
    menu.AttachGrid(&grid);
    QMenu m;
    grid.buildColumnMenu(m);
    QStringList names;
    for (QAction* a : m.actions()) names << a->objectName();
    EXPECT_EQ(names, QStringList({"mark", "price"}));
}

}  // namespace

// The goods order view withholds the markup column: the menu does not offer it, and what the user
// chose for it stays stored while other columns are toggled.
TEST(GridGlobMenu, WithheldColumnIsNotOfferedAndKeepsItsStoredChoice) {
    TempSettings settings;
    GoodsTables t;
    MenuGrid g(t.goods);
    const int procent = g.col("procent");
    // The hold is separate from the user's choice: it hides the column, overrides setColumnVisible
    // and drops the item from the menu.
    g.grid.setColumnWithheld(procent, true);
    EXPECT_FALSE(g.grid.isColumnVisible(procent));
    g.grid.setColumnVisible(procent, true);  // the program's hold wins
    EXPECT_FALSE(g.grid.isColumnVisible(procent));
    EXPECT_EQ(g.menuTitles(), QStringList({"ID+", "price+", "rest1+", "rest2+"}));

    // Toggling price rewrites the stored dictionary. procent keeps its stored "1" even while it is
    // held hidden and not offered.
    EXPECT_FALSE(g.click("price"));
    const IMyDictionaryPtr stored = CreateMyRegistry()->ReadDict("GoodsGrid", "VisibleCols");
    EXPECT_EQ(stored->GetValue("price"), "0");
    EXPECT_EQ(stored->GetValue("procent"), "1");

    // After the hold is lifted and the stored choices are applied, procent is shown again and
    // price stays hidden.
    g.grid.setColumnWithheld(procent, false);
    g.menu->ApplyVisibleCols();
    EXPECT_TRUE(g.grid.isColumnVisible(procent));
    EXPECT_FALSE(g.grid.isColumnVisible(g.col("price")));
}
