/*
 * Widget tests drive a DataGrid bound to a Dataset over the GoodsDb fixture's Goods table. They
 * cover the filter row and its typing pause, title-click sorting, the footer, the column menu, row
 * selection, incremental search, in-cell editing, tooltips for cut text, refused posts, and the
 * frozen-column options. The fixture opens a five-field dataset, hands it to the grid through a
 * DataSource, and watches the grid's model with ModelCheck throughout. ScriptedDialogsScope
 * records any message box the grid raises, so tests read dialogs->shown() instead of a dialog
 * blocking the run. The owner hooks onStoreFilterEntry, onApplyFilter, onTitleClick and
 * onFooterRecalc are set by the tests to replace or extend the grid's own behaviour.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "fixtures/GoodsDb.h"
#include "fixtures/ModelCheck.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FrozenColumns.h"

using namespace data;
using ui::DataGrid;
using ui::SortMarker;

class DBGrid : public GoodsDb {
protected:
    // The base set-up runs first, so conn exists before the dataset uses it. Fields are declared
    // before open(), and ModelCheck is built last, once the grid has a model.
    void SetUp() override {
        GoodsDb::SetUp();
        ds.setConnection(conn);
        // idgoods is the key used when the dataset writes updates back.
        ds.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(InKey);
        ds.addField(QStringLiteral("mark"), FieldType::String, 255)
            .setDisplayLabel(QStringLiteral("название"));
        ds.addField(QStringLiteral("price"), FieldType::Float).setDisplayLabel(QStringLiteral("цена"));
        ds.addField(QStringLiteral("rest2"), FieldType::Float).setDisplayLabel(QStringLiteral("Склад"));
        ds.addField(QStringLiteral("chk"), FieldType::Boolean);
        ds.setSql(QStringLiteral("select idgoods, mark, price, rest2, chk from Goods order by idgoods"));
        ds.open();
        // The DataSource gets the grid as its parent.
        source = new DataSource(&ds, &grid);
        grid.setDataSource(source);
        grid.setFilterRowVisible(true);
        grid.resize(600, 300);
        grid.show();
        check = std::make_unique<ModelCheck>(grid.model());
    }
    void TearDown() override {
        // The model checker is dropped before the database goes away, so it watches nothing while
        // the fixture tears down.
        check.reset();
        GoodsDb::TearDown();
    }
    // The pause after typing ends: the timer's timeout, fired directly.
    void fireFilterTimer() { QMetaObject::invokeMethod(grid.filterTimer(), "timeout"); }
    // Cyrillic keys as the keyboard sends them: no key code, just the text.
    void typeText(const QString& text) {
        for (QChar c : text) {
            // Key code 0 with only the text set, as the keyboard sends Cyrillic letters.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&grid, &press);
        }
    }
    // Reads column 0 of each record in the dataset's current order, so filtering and sorting show
    // in the result.
    QList<int> ids() {
        QList<int> out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.valueAt(r, 0).toInt();
        return out;
    }
    Dataset ds;
    DataGrid grid;
    DataSource* source = nullptr;
    ScriptedDialogsScope dialogs;
    std::unique_ptr<ModelCheck> check;
};

// Typing only starts the pause timer, and the dataset is filtered when it fires. Texts are kept
// per column, five entries for five fields. Text in the mark column becomes a Like '%…%' match,
// while an operator typed for rest2 passes through as typed.
TEST_F(DBGrid, FilterRowKeepsTypedTextsPerColumnAndFiltersAfterThePause) {
    ASSERT_NE(grid.filterEditor(1), nullptr);
    EXPECT_TRUE(grid.filterEditor(1)->isVisible());
    QTest::keyClicks(grid.filterEditor(1), QStringLiteral("abc"));
    EXPECT_TRUE(grid.filterTimer()->isActive());
    EXPECT_EQ(ds.recordCount(), 6);  // nothing happens before the pause
    QTest::keyClicks(grid.filterEditor(3), QStringLiteral("<=100"));
    fireFilterTimer();
    EXPECT_EQ(grid.filterTexts(), QStringList({"", "abc", "", "<=100", ""}));
    EXPECT_EQ(ds.filter(), QStringLiteral("(mark Like '%abc%') and (rest2 <=100)"));
    EXPECT_EQ(ids(), QList<int>({5}));

    // Enter applies at once; an emptied entry unfilters.
    grid.filterEditor(1)->clear();
    grid.filterEditor(3)->clear();
    QTest::keyClicks(grid.filterEditor(2), QStringLiteral("5"));
    QTest::keyClick(grid.filterEditor(2), Qt::Key_Return);
    EXPECT_FALSE(grid.filterTimer()->isActive());
    // A bare number in the price column becomes a band of ±0,005 around it, written with a comma:
    // 5 gives >= 4,995 and < 5,005.
    EXPECT_EQ(ds.filter(), QStringLiteral("(price >= 4,995) and (price < 5,005)"));
    EXPECT_EQ(ids(), QList<int>({2, 3, 5}));
    grid.filterEditor(2)->clear();
    grid.applyFilter();
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_TRUE(dialogs->shown().empty());
}

// An entry that cannot be applied in the idgoods column shows one error box. The dataset is then
// left unfiltered, and every filter text is cleared, including the earlier valid "abc".
TEST_F(DBGrid, InvalidFilterShowsTheMessageAndLeavesDataUnfiltered) {
    grid.setFilterText(1, QStringLiteral("abc"));
    grid.applyFilter();
    ASSERT_EQ(ds.recordCount(), 2);
    grid.setFilterText(0, QStringLiteral("около 5"));
    fireFilterTimer();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(
        dialogs->last()->text,
        QStringLiteral("Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации."));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));
    EXPECT_FALSE(ds.isFiltered());
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(grid.filterTexts(), QStringList(5));
    EXPECT_TRUE(grid.filterEditor(1)->text().isEmpty());
}

TEST_F(DBGrid, OwnerHooksCleanEntriesAndReplaceTheLocalFilter) {
    // onStoreFilterEntry rewrites an entry before it is kept, and the editor then shows the
    // cleaned text.
    grid.onStoreFilterEntry = [](int, const QString& typed) { return QString(typed).remove(u' '); };
    QStringList seen;
    // onApplyFilter replaces the grid's own filter building. The expression it passes here ends in
    // "and ", and the dataset's refusal surfaces as the dialog checked below.
    grid.onApplyFilter = [&](DataGrid& g) {
        seen = g.filterTexts();
        g.dataset()->applyFilter(QStringLiteral("(rest2 ") + g.filterText(3) + QStringLiteral(") and "));
    };
    grid.setFilterText(3, QStringLiteral(">= 10"));
    EXPECT_EQ(grid.filterEditor(3)->text(), QStringLiteral(">=10"));
    fireFilterTimer();
    EXPECT_EQ(seen, QStringList({"", "", "", ">=10", ""}));
    // The owner's failure reaches the user as its own message.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->last()->text.contains(QStringLiteral("Неверное выражение фильтра")));
}

// A plain click makes the column the only sort key, first ascending and then descending. A third
// click removes it, and the rows fall back to the SQL order. Ctrl-click appends a column, and a
// plain click on another column replaces all markers. Each of the six clicks emits
// sortMarkingChanged once.
TEST_F(DBGrid, TitleClicksCycleSortMarkersAndSortTheDataset) {
    QSignalSpy marking(&grid, &DataGrid::sortMarkingChanged);
    grid.clickTitle(2);
    EXPECT_EQ(grid.sortMarker(2), SortMarker::Ascending);
    EXPECT_EQ(ds.sort(), QStringLiteral("price"));
    EXPECT_EQ(ids(), QList<int>({5, 2, 3, 4, 6, 1}));
    grid.clickTitle(2);
    EXPECT_EQ(ds.sort(), QStringLiteral("price DESC"));
    grid.clickTitle(3, Qt::ControlModifier);
    EXPECT_EQ(grid.sortMarkedColumns(), QList<int>({2, 3}));
    EXPECT_EQ(ds.sort(), QStringLiteral("price DESC,rest2"));
    grid.clickTitle(1);
    EXPECT_EQ(grid.sortMarkedColumns(), QList<int>({1}));
    grid.clickTitle(1);
    grid.clickTitle(1);
    EXPECT_TRUE(grid.sortMarkedColumns().isEmpty());
    EXPECT_EQ(ids(), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(marking.count(), 6);

    int hooked = -1;
    // With onTitleClick set, a click reaches the hook and the column gets no marker.
    grid.onTitleClick = [&](DataGrid&, int column, Qt::KeyboardModifiers) { hooked = column; };
    grid.clickTitle(4);
    EXPECT_EQ(hooked, 4);
    EXPECT_EQ(grid.sortMarker(4), SortMarker::None);
}

TEST_F(DBGrid, FooterColumnMenuSelectionAndSearch) {
    int recalcs = 0;
    // Called when filtering changes the rows. Here it writes the record count into footer cell 0.
    grid.onFooterRecalc = [&](DataGrid& g) {
        ++recalcs;
        g.setFooterText(0, QString::number(g.dataset()->recordCount()));
    };
    grid.setFooterVisible(true);
    grid.applyFilter();
    EXPECT_GT(recalcs, 0);
    EXPECT_EQ(grid.footerText(0), QStringLiteral("6"));
    EXPECT_TRUE(grid.isFooterVisible());
    auto* footer = grid.findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    // The viewport ends at or above the footer's top, and the footer stays inside the grid.
    EXPECT_LE(grid.viewport()->geometry().bottom(), footer->geometry().top());  // no row hides under it
    EXPECT_LE(footer->geometry().bottom(), grid.height());
    EXPECT_TRUE(grid.columnMenuButton()->isVisible());

    QMenu menu;
    // One action per column, labelled with the field's display label.
    grid.buildColumnMenu(menu);
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("название"));
    menu.actions()[1]->trigger();
    EXPECT_FALSE(grid.isColumnVisible(1));
    for (int c : {0, 2, 3}) grid.setColumnVisible(c, false);
    // Columns 0 to 3 are hidden by now, so column 4 is the only visible one left. Hiding it is
    // refused.
    menu.actions()[4]->trigger();  // the last visible column stays
    EXPECT_TRUE(grid.isColumnVisible(4));
    for (int c : {0, 1, 2, 3}) grid.setColumnVisible(c, true);

    grid.clearRowSelection();
    grid.selectRowNumber(1);
    grid.selectRowNumber(3);
    EXPECT_EQ(grid.selectedRowNumbers(), QList<int>({1, 3}));
    // Row numbers map to the dataset's bookmarks in the same order, and Escape clears the
    // selection.
    EXPECT_EQ(grid.selectedBookmarks(), QList<Bookmark>({ds.bookmarkAt(1), ds.bookmarkAt(3)}));
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_TRUE(grid.selectedRowNumbers().isEmpty());

    // A grid that cannot be edited searches as the user types.
    grid.setReadOnly(true);
    grid.setCurrentColumn(1);
    // The search matches by prefix in the current column. "отв" lands on record 3, which is grid
    // row 2.
    typeText(QStringLiteral("отв"));
    EXPECT_EQ(ds.field(QStringLiteral("idgoods")).asInteger(), 3);
    // A failed extension is dropped from the search text, and the cursor stays where it was.
    typeText(QStringLiteral("я"));  // no such name: the cursor stays
    EXPECT_EQ(grid.searchText(), QStringLiteral("отв"));
    EXPECT_EQ(ds.field(QStringLiteral("idgoods")).asInteger(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

// An editable grid takes typed keys into the current cell, as F2 would and with the key typed; a cell
// that cannot be edited searches instead.
TEST_F(DBGrid, TypingEditsAnEditableCellAndSearchesElsewhere) {
    // Row 1, price column. Typing 7 must open a line editor that starts with "7" and put the
    // dataset into Edit. Return writes 75 into row 1, and then the test posts it.
    const QModelIndex price = grid.model()->index(1, 2);
    grid.setCurrentIndex(price);
    QTest::keyClick(&grid, Qt::Key_7);
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(price));
    ASSERT_NE(editor, nullptr) << "typing opened no editor";
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    QTest::keyClicks(editor, QStringLiteral("5"));
    EXPECT_EQ(editor->text(), QStringLiteral("75"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over after the key
    EXPECT_DOUBLE_EQ(ds.valueAt(1, ds.field(QStringLiteral("price")).index()).toDouble(), 75);
    ds.post();

    // Once column 1 is read-only, typing there searches instead, and the dataset stays in Browse.
    grid.setColumnReadOnly(1, true);
    grid.setCurrentColumn(1);
    typeText(QStringLiteral("отв"));
    EXPECT_EQ(grid.searchText(), QStringLiteral("отв"));
    EXPECT_EQ(ds.field(QStringLiteral("idgoods")).asInteger(), 3);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

// A cell too narrow for its text offers the whole text as its tooltip; one that fits offers none.
TEST_F(DBGrid, CutCellShowsItsWholeText) {
    const QModelIndex name = grid.model()->index(0, 1);
    const QString whole = grid.cellText(name);
    ASSERT_FALSE(whole.isEmpty());
    // Twelve pixels is too narrow for the name, so the whole text is offered. At 500 pixels it
    // fits, and no text is offered.
    grid.setColumnWidth(1, 12);
    EXPECT_EQ(grid.cutCellText(name), whole);
    grid.setColumnWidth(1, 500);
    EXPECT_EQ(grid.cutCellText(name), QString());
}

TEST_F(DBGrid, RefusedPostKeepsTheGridOnTheEditedRow) {
    // The trigger makes SQLite abort any update that sets a negative price, with the message
    // checked below.
    conn->execute(
        QStringLiteral("create trigger no_neg before update of price on Goods when new.price < 0 "
                       "begin select raise(abort, 'цена не может быть отрицательной'); end"));
    grid.setCurrentIndex(grid.model()->index(0, 2));
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 2), QStringLiteral("-3")));
    // Leaving the edited row tries to post. The refusal shows the trigger's message and keeps both
    // the dataset and the grid on row 0, still in Edit.
    grid.setCurrentIndex(grid.model()->index(2, 2));
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->last()->text.contains(QStringLiteral("отрицательной")));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // Escape cancels the edit, so the grid can move again.
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    grid.setCurrentIndex(grid.model()->index(2, 2));
    EXPECT_EQ(ds.currentRow(), 2);
    // The dataset's moves show in the grid.
    ds.last();
    EXPECT_EQ(grid.currentIndex().row(), 5);
}

// The options are the grid's, not the catalogue's: any grid gets fixed columns with their filter
// cells and footer cells, and widths fitted to its width.
TEST_F(DBGrid, OptionsGiveAnyGridFixedColumnsAndFittedWidths) {
    // One frozen column plus widths fitted to the grid. The column widths must add up exactly to
    // the viewport's width.
    DataGrid::Options options;
    options.frozenColumns = 1;
    options.fitColumnsToWidth = true;
    grid.setOptions(options);
    grid.setFooterVisible(true);
    grid.setFooterText(0, QStringLiteral("6"));
    // Lets the layout settle before any widths are measured.
    QApplication::processEvents();
    int shown = 0;
    for (int c = 0; c < grid.columnCount(); ++c) shown += grid.columnWidth(c);
    EXPECT_EQ(shown, grid.viewport()->width());

    ui::FrozenColumns* fixed = grid.frozenColumns();
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->isVisible());
    // The frozen overlay is as wide as column 0. Column 0's filter editor moves into the overlay's
    // own filter header and is absent from the main one, yet filtering through it still works:
    // idgoods <=3 keeps rows 1 to 3.
    EXPECT_EQ(fixed->width(), grid.columnWidth(0));
    ASSERT_NE(grid.filterEditor(0), nullptr);
    EXPECT_EQ(grid.filterEditor(0)->parentWidget(), fixed->filterHeader());
    EXPECT_EQ(grid.filterHeader()->filterEditor(0), nullptr);
    QTest::keyClicks(grid.filterEditor(0), QStringLiteral("<=3"));
    fireFilterTimer();
    EXPECT_EQ(ids(), QList<int>({1, 2, 3}));
    // Footer cell 0 is found by object name, and its parent is the footer widget.
    auto* cell = grid.findChild<QWidget*>(QStringLiteral("footer0"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->parentWidget()->objectName(), QStringLiteral("footer"));  // stays while the rest scrolls
}
