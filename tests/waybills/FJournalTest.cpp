/*
 * Drives the waybill journal window over a TestDataModule opened on a prepared file. The file
 * holds one sale on 29 February 2008 and three waybills on 31 December 2008, spread over two
 * persons. Tests create the window lazily through open(), read the grid's list with rows() and
 * current(), and pick tree periods with select(). They cover column layout, the opening state, the
 * auto-refresh timer, refreshes that add new tree nodes, opening waybills, the filter row and the
 * saved sizes. Opening a waybill only raises a counter set through the module's factory. TearDown
 * deletes the window before the module it was built over.
 */
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <memory>

#include "JournalFixture.h"
#include "db/DataMod.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "platform/ui/DBNavigator.h"
#include "shared/grid/DBGridEh.h"
#include "waybills/FJournal.h"
#include "waybills/JournalTree.h"

using namespace waybills;

namespace {

// The journal over the main data module of a shop with waybills on three days; the waybill window
// is stood in for by a counter of the times the module asked for it.
class FJournalTest : public JournalFixture {
protected:
    // The persons are inserted first because their ids go into idprsn. All waybills are written
    // before the module is created, so it opens a file that already holds them. The three December
    // waybills have rising times, 9:00, 14:30 and 18:00, so a list ordered by time reads dec1,
    // dec2, dec3.
    void SetUp() override {
        JournalFixture::SetUp();
        petrov = db.insert(QStringLiteral("Person"), {{QStringLiteral("name"), QStringLiteral("Петров")}});
        sidorova =
            db.insert(QStringLiteral("Person"), {{QStringLiteral("name"), QStringLiteral("Сидорова")}});
        feb = saleAt(at(2008, 2, 29, 14, 30));
        dec1 = db.addWaybill({.data = at(2008, 12, 31, 9),
                              .idow = kShop,
                              .otkogo = supplier,
                              .komu = int(kShop),
                              .idk = kReceipt,
                              .idprsn = petrov});
        dec2 = db.addWaybill({.data = at(2008, 12, 31, 14, 30),
                              .idow = kShop,
                              .otkogo = int(kShop),
                              .komu = 0,
                              .idk = kSale,
                              .idprsn = sidorova});
        dec3 = db.addWaybill({.data = at(2008, 12, 31, 18),
                              .idow = kShop,
                              .otkogo = int(kShop),
                              .komu = buyer,
                              .idk = kSale,
                              .idprsn = petrov});
        module = std::make_unique<TestDataModule>(db.path());
        // Replaces the waybill window with a counter, so each request to open one only increments
        // waybillWindowsMade.
        data().SetWaybillWindowFactory([this] { ++waybillWindowsMade; });
    }
    void TearDown() override {
        // journal is a QPointer. If the window has already been deleted, data() is null and the
        // delete does nothing.
        delete journal.data();
        module.reset();
    }

    db::TDataMod& data() { return **module; }
    // Creates the window once. After it is deleted the QPointer becomes null, and the next call
    // builds a new one; this is how the window is reopened in the saved-sizes test.
    TFJournal& open() {
        if (!journal) journal = new TFJournal(nullptr, data());
        return *journal;
    }
    // The numbers the grid lists, in its order.
    QStringList rows() {
        QStringList out;
        data::Dataset& l = journal->list();
        // Reads idnakl of each record by its row index, in the list's order.
        for (int r = 0; r < l.recordCount(); ++r) out << l.valueAt(r, l.field("idnakl").index()).toString();
        return out;
    }
    static QStringList numbers(std::initializer_list<qint64> ids) {
        QStringList out;
        for (qint64 id : ids) out << QString::number(id);
        return out;
    }
    qint64 current() { return journal->list().value("idnakl").toLongLong(); }
    // An ASSERT inside a helper only returns from the helper, not from the test. Later checks
    // still run after a failed selection.
    void select(const DateNode& p) { ASSERT_TRUE(journal->tree()->SelectPeriod(p)); }

    TempSettings settings;
    ScriptedDialogsScope dialogs;
    std::unique_ptr<TestDataModule> module;
    QPointer<TFJournal> journal;
    int waybillWindowsMade = 0;
    qint64 petrov = 0, sidorova = 0, feb = 0, dec1 = 0, dec2 = 0, dec3 = 0;
};

// The names (from whom, to whom, the person) take the width the window gains; the date, number,
// kind and posted mark keep the width of their content, and the row fills the grid.
TEST_F(FJournalTest, NamesTakeTheFreeWidth) {
    TFJournal& j = open();
    j.resize(900, 500);
    j.show();
    // processEvents delivers the show and resize events, so the grid has laid out its columns
    // before the widths are read.
    QCoreApplication::processEvents();
    TDBGridEh& g = *j.grid();
    const auto width = [&](const char* field) {
        return g.columnWidth(g.columnOfField(QLatin1String(field)));
    };
    const int date = width("data"), kind = width("kind"), from = width("otkogo"), person = width("person");
    j.resize(1500, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(width("data"), date);
    EXPECT_EQ(width("kind"), kind);
    EXPECT_GT(width("otkogo"), from + 100);
    EXPECT_GT(width("person"), person + 100);
    int shown = 0;
    for (int c = 0; c < g.columnCount(); ++c)
        if (!g.isColumnHidden(c)) shown += g.columnWidth(c);
    // The visible columns must add up to exactly the viewport width, leaving no gap and needing no
    // horizontal scrollbar.
    EXPECT_EQ(shown, g.viewport()->width());
}

TEST_F(FJournalTest, OpensOnTheLatestDayWithItsLastRowCurrentAndAutoRefreshOn) {
    TFJournal& j = open();
    EXPECT_EQ(j.windowTitle(), "Журнал накладных");
    EXPECT_EQ(j.tree()->SelectedPeriod(), (DateNode{2008, 12, 31}));
    EXPECT_EQ(rows(), numbers({dec1, dec2, dec3}));
    EXPECT_EQ(current(), dec3);
    EXPECT_TRUE(j.refreshBox()->isChecked());
    EXPECT_TRUE(j.refreshTimer()->isActive());
    EXPECT_EQ(j.refreshTimer()->interval(), 5000);

    QStringList titles;
    for (int c = 0; c < j.grid()->columnCount(); ++c) titles << j.grid()->columnTitle(c);
    EXPECT_EQ(titles, (QStringList{"дата", "№ накл", "тип", "от кого", "кому", "проведено", "отв.лицо"}));
    EXPECT_TRUE(j.grid()->isReadOnly());
    EXPECT_TRUE(j.grid()->options().highlightCurrentRow);
    // Row by row as the user reads it: date, number, kind, parties, person.
    const QModelIndex last = j.grid()->model()->index(2, 0);
    auto cell = [&](int column) { return j.grid()->cellText(last.siblingAtColumn(column)); };
    EXPECT_EQ(cell(0), "31.12.2008 18:00");
    EXPECT_EQ(cell(2), "Продажа");
    EXPECT_EQ(cell(3), "Магазин");
    EXPECT_EQ(cell(4), "Иванов");
    EXPECT_EQ(cell(6), "Петров");
    for (auto b :
         {ui::DBNavigator::First, ui::DBNavigator::Prior, ui::DBNavigator::Next, ui::DBNavigator::Last})
        EXPECT_FALSE(j.navigator()->button(b)->isHidden());
    EXPECT_TRUE(j.navigator()->button(ui::DBNavigator::Insert)->isHidden());
}

TEST_F(FJournalTest, WithoutWaybillsTheTreeIsEmptyAndTheListHasNone) {
    TestDatabase empty;
    // Replaces SetUp's module with one over an empty database before the window opens. The
    // assignment destroys the old module.
    module = std::make_unique<TestDataModule>(empty.path());
    TFJournal& j = open();
    EXPECT_EQ(j.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(j.list().isActive());
    EXPECT_TRUE(j.list().isEmpty());
    EXPECT_TRUE(j.refreshBox()->isChecked());
    EXPECT_TRUE(dialogs->shownTexts().isEmpty()) << dialogs->shownTexts().join(u'\n').toStdString();
}

TEST_F(FJournalTest, ChoosingANodeStopsTheAutoRefreshAndListsItsPeriod) {
    TFJournal& j = open();
    // Choosing a node switches off both the refresh box and the timer. The year node then lists
    // all four waybills, with the last one current.
    select({2008, 2});
    EXPECT_FALSE(j.refreshBox()->isChecked());
    EXPECT_FALSE(j.refreshTimer()->isActive());
    EXPECT_TRUE(j.tree()->currentItem()->isExpanded());
    EXPECT_EQ(rows(), numbers({feb}));

    select({2008});
    EXPECT_EQ(rows(), numbers({feb, dec1, dec2, dec3}));
    EXPECT_EQ(current(), dec3);

    // Ticking the box again starts the timer.
    j.refreshBox()->setChecked(true);
    EXPECT_TRUE(j.refreshTimer()->isActive());
}

TEST_F(FJournalTest, ATimerTickReadsTheListAgainAndGoesToItsLastRow) {
    TFJournal& j = open();
    // Moves away from the last row, so the check on current() below shows that the tick moved it
    // to the new last row.
    j.list().first();
    const qint64 later = saleAt(at(2008, 12, 31, 20));
    saleAt(at(2008, 12, 30));  // another day: not in the list
    // Emits the timer's timeout directly, so the test does not wait the 5000 ms interval.
    QMetaObject::invokeMethod(j.refreshTimer(), "timeout");
    EXPECT_EQ(rows(), numbers({dec1, dec2, dec3, later}));
    EXPECT_EQ(current(), later);
}

TEST_F(FJournalTest, RefreshAddsTheNodesOfANewDayAndKeepsTheChosenOne) {
    TFJournal& j = open();
    select({2008, 2, 29});
    const qint64 nextYear = saleAt(at(2009, 1, 2, 10));
    // Added at 8:00, it sorts before feb at 14:30 on the same day.
    const qint64 leapMorning = saleAt(at(2008, 2, 29, 8));
    j.RefreshJournal();
    EXPECT_EQ(j.tree()->SelectedPeriod(), (DateNode{2008, 2, 29}));
    EXPECT_EQ(rows(), numbers({leapMorning, feb}));
    ASSERT_NE(j.tree()->NodeOf({2009, 1, 2}), nullptr);
    // The new 2009 node comes after 2008, as the second top-level item.
    EXPECT_EQ(j.tree()->topLevelItem(1)->text(0), "2009");

    select({2009, 1, 2});
    EXPECT_EQ(rows(), numbers({nextYear}));
}

TEST_F(FJournalTest, OpensTheChosenWaybillByEnterDoubleClickAndPopup) {
    TFJournal& j = open();
    data::Dataset& headers = data().NakladQuery;
    ASSERT_TRUE(headers.isActive());

    j.list().first();
    // Enter is pressed on the tree, yet it opens the list's current row, dec1.
    QTest::keyClick(j.tree(), Qt::Key_Return);
    EXPECT_EQ(waybillWindowsMade, 1);
    EXPECT_EQ(headers.value("idnakl").toLongLong(), dec1);
    // The tree kept its node: Enter went to the window, not the tree.
    EXPECT_EQ(j.tree()->SelectedPeriod(), (DateNode{2008, 12, 31}));

    j.list().next();
    // A double click on any cell of row 1 opens that row's waybill, dec2.
    emit j.grid()->doubleClicked(j.grid()->model()->index(1, 2));
    EXPECT_EQ(headers.value("idnakl").toLongLong(), dec2);

    j.list().last();
    ASSERT_NE(j.popup()->findChild<QAction*>("actOpenNaklad"), nullptr);
    EXPECT_EQ(j.popup()->findChild<QAction*>("actOpenNaklad")->text(), "Открыть накладную");
    j.popup()->findChild<QAction*>("actOpenNaklad")->trigger();
    EXPECT_EQ(headers.value("idnakl").toLongLong(), dec3);

    // A number the waybill list does not hold: its last waybill.
    headers.first();
    j.OpenNaklad(dec3 + 100);
    EXPECT_EQ(headers.currentRow(), headers.recordCount() - 1);
}

TEST_F(FJournalTest, EnterWithoutANumberDoesNothing) {
    TFJournal& j = open();
    data().NakladQuery.first();
    // The filter row leaves no row, so there is no number to open.
    j.grid()->setFilterText(j.grid()->columnOfField("komu"), "никто");
    j.grid()->ApplyColumnFilters();
    ASSERT_TRUE(j.list().isEmpty());
    QTest::keyClick(j.grid(), Qt::Key_Return);
    j.OpenNaklad(QVariant());
    EXPECT_EQ(waybillWindowsMade, 0);
    // NakladQuery stays on row 0, where first() put it. Neither Enter nor OpenNaklad with a null
    // value moved it.
    EXPECT_EQ(data().NakladQuery.currentRow(), 0);
    EXPECT_TRUE(dialogs->shownTexts().isEmpty()) << dialogs->shownTexts().join(u'\n').toStdString();
}

TEST_F(FJournalTest, FilterRowNarrowsTheListByPersonAndFollowsTheChosenNode) {
    TFJournal& j = open();
    const int person = j.grid()->columnOfField("person");
    // Lower-case "петр" matches Петров, so dec1 and dec3 stay in the list and Сидорова's dec2 is
    // dropped.
    j.grid()->setFilterText(person, "петр");
    j.grid()->ApplyColumnFilters();
    EXPECT_EQ(rows(), numbers({dec1, dec3}));
    EXPECT_EQ(j.list().sort(), "idprsn");

    // The filter stays in force when another node is chosen. The February node then shows no row
    // at all.
    select({2008});
    EXPECT_EQ(rows(), numbers({dec1, dec3}));
    select({2008, 2});
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FJournalTest, KeepsItsTreeWidthAndColumnWidths) {
    TFJournal& j = open();
    auto* splitter = j.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    j.resize(900, 600);
    j.show();
    splitter->setSizes({230, 600});
    j.grid()->setColumnWidth(2, 150);
    // Closing may delete the window, or only hide it. The assert accepts either, and the delete
    // covers the case where it was only hidden.
    j.close();
    ASSERT_TRUE(journal.isNull() || journal->isHidden());
    delete journal.data();

    TFJournal& again = open();
    again.show();
    // The reopened window must come back with the splitter and column widths set before closing.
    EXPECT_EQ(again.findChild<QSplitter*>()->sizes().value(0), 230);
    EXPECT_EQ(again.grid()->columnWidth(2), 150);
    EXPECT_GE(again.minimumWidth(), 600);
    EXPECT_GE(again.minimumHeight(), 400);
}

}  // namespace
