/*
 * Drives the expenses window: a tree of years, months and days, and a grid of the selected
 * period's expenses with a sum footer, over a test database file. The fixture inserts Charges rows
 * directly, opens the window through a data module on the same file, and reads back the tree as
 * text, the grid's rows as formatted texts and the footer. Dates reach the window either through a
 * mediator command, which adds and selects a day, or through the add-date action, whose input
 * dialogs are answered by the scripted dialogs scope. Tests cover the tree's contents and order,
 * day, month and year totals, storing of rows being typed, keyboard entry and refusals.
 */
#include <gtest/gtest.h>
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/CommonFunctions.h"
#include "core/Mediator.h"
#include "expenses/FCharges.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/TestDatabase.h"
#include "platform/data/Dataset.h"
#include "platform/data/DisplayFormat.h"
#include "platform/sql/JetDate.h"
#include "platform/ui/DBNavigator.h"
#include "shared/grid/DBGridEh.h"

using namespace expenses;

namespace {

// The expenses window over the main data module of a test file.
class FChargesTest : public ::testing::Test {
protected:
    // The form is destroyed before the module it was built over, ahead of the members' own
    // destruction.
    void TearDown() override {
        form.reset();
        module.reset();
    }
    // The time goes through toJetDateTime, so an expense at 18:30 carries a time part; the day
    // overload stores midnight, and the tests use both to check that timed expenses still count on
    // their day.
    void expense(const QDateTime& when, const QString& name, double suma) {
        db.insert(QStringLiteral("Charges"), {{QStringLiteral("data"), sql::toJetDateTime(when)},
                                              {QStringLiteral("name"), name},
                                              {QStringLiteral("suma"), suma}});
    }
    void expense(const QDate& day, const QString& name, double suma) {
        expense(QDateTime(day, QTime(0, 0)), name, suma);
    }
    TFCharges& open() {
        // Rows inserted before this call are in the file the module opens by path; a later call
        // replaces both module and form.
        module = std::make_unique<TestDataModule>(db.path());
        form = std::make_unique<TFCharges>(nullptr, **module);
        return *form;
    }
    // The tree as text: "2024[Март[01 05] Май[10]]".
    static QString dump(QTreeWidgetItem* node) {
        QString text = node->text(0);
        if (node->childCount() == 0) return text;
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i) children << dump(node->child(i));
        // For example a year with March days 01 and 05 and May day 10 gives "2024[Март[01 05]
        // Май[10]]": a leaf is only its text, any other node its text followed by its children in
        // brackets.
        return text + u'[' + children.join(u' ') + u']';
    }
    QString tree() const {
        QStringList years;
        for (int i = 0; i < form->DailyTreeView->topLevelItemCount(); ++i)
            years << dump(form->DailyTreeView->topLevelItem(i));
        return years.join(u' ');
    }
    // The grid's rows as "name=suma" with the grid's texts.
    QStringList rows() const {
        QStringList out;
        TDBGridEh& g = *form->ChargesGrid;
        const int name = g.columnOfField(QStringLiteral("name")),
                  suma = g.columnOfField(QStringLiteral("suma"));
        // cellText gives the values as the grid formats them, so 120.5 reads "120,50" and 1500
        // reads "1 500,00" with the locale's group separator.
        for (int r = 0; r < g.model()->rowCount(); ++r)
            out << g.cellText(g.model()->index(r, name)) + u'=' + g.cellText(g.model()->index(r, suma));
        return out;
    }
    QString footer() const {
        return form->ChargesGrid->footerText(form->ChargesGrid->columnOfField(QStringLiteral("suma")));
    }
    void sendDate(const QDate& day) {
        // The day goes as a Jet date value; the command's state is checked right after Send, and
        // the tests then rely on that day being added and selected.
        Mediator::TAddChargDateCommand command(sql::toJetDate(day));
        Mediator::Send(command);
        ASSERT_EQ(command.State(), Mediator::TCustomCommand::csDone) << command.ErrorText().toStdString();
    }
    // Two digits as the tree shows days, so 5 becomes "05".
    QString dayText(const QDate& d) const { return QString::asprintf("%2.2d", d.day()); }
    // A key as the keyboard sends it: to the open suggestion list when there is one (which hands it
    // on to its box), else to the window's widget with the focus.
    void press(int key, const QString& text = QString()) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target && form) target = form->focusWidget();
        // ASSERT_NE only returns from this helper, so the test keeps running after the failure is
        // recorded.
        ASSERT_NE(target, nullptr) << "no widget takes the key";
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    }
    // Letters come with their text only (as Cyrillic keys do), digits with their key codes too.
    void type(const QString& text) {
        // A digit's character code equals Qt's key code for that digit, so "1" is sent as Key_1;
        // letters are sent with key 0 and their text.
        for (QChar c : text) press(c.isDigit() ? int(c.unicode()) : 0, QString(c));
    }
    // "1 500,00" with the locale's blank between the thousands.
    static QString money(QString text) {
        return text.replace(u' ', data::DisplayFormat::locale().groupSeparator());
    }

    // Destroyed in reverse order, so db, dialogs and settings outlive the module and form that use
    // them.
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    TestDatabase db;
    std::unique_ptr<TestDataModule> module;
    std::unique_ptr<TFCharges> form;
};

TEST_F(FChargesTest, WithoutExpensesOnlyTodayIsThereAndSelected) {
    // Four hundred days back lies outside the tree's year, so only today appears, selected, with
    // an empty editable grid, a 0,00 footer and no message.
    expense(QDate::currentDate().addDays(-400), QStringLiteral("Аренда"), 100);  // older than a year
    TFCharges& f = open();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(tree(),
              QStringLiteral("%1[%2[%3]]").arg(today.year()).arg(MonthName(today.month()), dayText(today)));
    ASSERT_NE(f.DailyTreeView->currentItem(), nullptr);
    EXPECT_EQ(TFCharges::DayOf(f.DailyTreeView->currentItem()), today);
    EXPECT_TRUE(f.dsCharges().isEmpty());
    EXPECT_FALSE(f.ChargesGrid->isReadOnly());
    EXPECT_EQ(footer(), QStringLiteral("0,00"));
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(FChargesTest, TreeListsTheLastYearInCalendarOrder) {
    const QDate today = QDate::currentDate();
    // b and c are adjacent days written out of order, c with a time, and b is written twice, so
    // the tree must merge duplicates and sort by date rather than by insertion order.
    const QDate a = today.addDays(-300), b = today.addDays(-40), c = today.addDays(-41);
    expense(b, QStringLiteral("Свет"), 1);
    expense(a, QStringLiteral("Аренда"), 1);
    expense(QDateTime(c, QTime(18, 30)), QStringLiteral("Вода"), 1);
    expense(b, QStringLiteral("Вода"), 1);
    open();
    // Every date of the last year, once, and today; whatever order they were written in.
    std::vector<QDate> days{a, c, b, today};
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const QDate& d : days) {
        QTreeWidgetItem* y = form->FindYear(d.year());
        ASSERT_NE(y, nullptr) << d.toString().toStdString();
        QTreeWidgetItem* m = TFCharges::FindMonth(y, d.month());
        ASSERT_NE(m, nullptr);
        ASSERT_NE(TFCharges::FindDay(m, d.day()), nullptr);
    }
    // Chronological at every level: walking the tree gives the sorted days.
    std::vector<QDate> walked;
    // Walking years, months and days in tree order must reproduce exactly the sorted list, which
    // also rules out extra day nodes.
    for (int i = 0; i < form->DailyTreeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* y = form->DailyTreeView->topLevelItem(i);
        for (int j = 0; j < y->childCount(); ++j)
            for (int k = 0; k < y->child(j)->childCount(); ++k)
                walked.push_back(*TFCharges::DayOf(y->child(j)->child(k)));
    }
    EXPECT_EQ(walked, days);
    EXPECT_EQ(TFCharges::DayOf(form->DailyTreeView->currentItem()), today);
}

TEST_F(FChargesTest, MonthTotalListsEachNameOnceWithItsSum) {
    // March holds Аренда 1000 on the 1st and 500 at 23:59 on the 31st plus Свет 120.5, so the
    // month groups by name into 1 500,00 and 120,50 with a footer of 1 620,50; 29 February and 1
    // April stay out.
    expense(QDate(2024, 3, 1), QStringLiteral("Аренда"), 1000);
    expense(QDate(2024, 3, 15), QStringLiteral("Свет"), 120.5);
    expense(QDateTime(QDate(2024, 3, 31), QTime(23, 59)), QStringLiteral("Аренда"), 500);
    expense(QDate(2024, 4, 1), QStringLiteral("Аренда"), 7);
    expense(QDate(2024, 2, 29), QStringLiteral("Аренда"), 3);
    TFCharges& f = open();
    sendDate(QDate(2024, 3, 15));
    QTreeWidgetItem* march = f.DailyTreeView->currentItem()->parent();
    f.DailyTreeView->setCurrentItem(march);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Аренда=") + money(QStringLiteral("1 500,00")),
                                   QStringLiteral("Свет=120,50")}));
    EXPECT_EQ(footer(), money(QStringLiteral("1 620,50")));
    EXPECT_EQ(f.ChargesGrid->footerText(f.ChargesGrid->columnOfField(QStringLiteral("name"))),
              QStringLiteral("Итого расходов:"))
        << "the footer says what it sums";
    EXPECT_TRUE(f.ChargesGrid->isReadOnly());

    // The year view adds the other months: Аренда becomes 1000 + 500 + 7 + 3 = 1 510,00.
    f.DailyTreeView->setCurrentItem(march->parent());
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Аренда=") + money(QStringLiteral("1 510,00")),
                                   QStringLiteral("Свет=120,50")}));
}

// The 29th at 23:30 must count on its day (50,00) and in February (100 + 50 = 150,00) while 1
// March's 7 is excluded; OfMonth for 2023 ends on the 28th.
TEST_F(FChargesTest, LeapFebruaryIncludesItsTwentyNinth) {
    expense(QDate(2024, 2, 28), QStringLiteral("Вода"), 100);
    expense(QDateTime(QDate(2024, 2, 29), QTime(23, 30)), QStringLiteral("Вода"), 50);
    expense(QDate(2024, 3, 1), QStringLiteral("Вода"), 7);
    TFCharges& f = open();
    sendDate(QDate(2024, 2, 29));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Вода=50,00")})) << "the day keeps expenses with a time";
    f.DailyTreeView->setCurrentItem(f.DailyTreeView->currentItem()->parent());
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Вода=150,00")}));
    EXPECT_EQ(TChargesPeriod::OfMonth(2023, 2).last(), QDate(2023, 2, 28));
}

TEST_F(FChargesTest, RowEnteredOnADayTakesThatDaysDate) {
    TFCharges& f = open();
    sendDate(QDate(2024, 3, 5));
    data::Dataset& ds = f.dsCharges();
    ds.append();
    ds.setValue(QStringLiteral("name"), QStringLiteral("Упаковка"));
    ds.setValue(QStringLiteral("suma"), 12.34567);
    // The date set here is replaced on posting: the stored row carries 5 March, the amount is
    // stored as 12.3457 and shown in the grid and footer as 12,35.
    ds.setValue(QStringLiteral("data"), sql::toJetDate(QDate(2020, 1, 1)));
    ds.post();
    EXPECT_EQ(db.rows(QStringLiteral("select data, name, suma from Charges")),
              QStringList({QStringLiteral("%1|Упаковка|12.3457").arg(sql::toJetDate(QDate(2024, 3, 5)))}));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Упаковка=12,35")}));
    EXPECT_EQ(footer(), QStringLiteral("12,35"));
}

// A row still being typed is stored when the user leaves its day, with that day's date, wherever the
// user goes next.
TEST_F(FChargesTest, RowBeingTypedIsStoredOnItsOwnDayWhenTheUserMovesOn) {
    const QDate typedOn(2024, 3, 5), other(2024, 3, 9);
    struct Move {
        const char* name;
        std::function<void(TFCharges&)> go;
    };
    const Move moves[] = {
        {"another day", [&](TFCharges&) { sendDate(other); }},
        {"its month",
         [&](TFCharges& f) { f.DailyTreeView->setCurrentItem(f.DailyTreeView->currentItem()->parent()); }},
        {"its year",
         [&](TFCharges& f) {
             f.DailyTreeView->setCurrentItem(f.DailyTreeView->currentItem()->parent()->parent());
         }},
    };
    // Each pass empties Charges and reopens the window, so only the row typed in this pass can
    // appear; the row is left in insert state before the move, and must end up stored dated 5
    // March.
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        db.conn().execute(QStringLiteral("delete from Charges"));
        TFCharges& f = open();
        sendDate(typedOn);
        data::Dataset& ds = f.dsCharges();
        ds.append();
        ds.setValue(QStringLiteral("name"), QStringLiteral("Упаковка"));
        ds.setValue(QStringLiteral("suma"), 10.0);
        move.go(f);
        EXPECT_EQ(db.rows(QStringLiteral("select data, name from Charges")),
                  QStringList({QStringLiteral("%1|Упаковка").arg(sql::toJetDate(typedOn))}));
        // The form is dropped before the next pass opens a new module and form.
        form.reset();
    }
}

// Ins, the name, Enter (taking the offered name), the amount, Enter: the row is stored as typed.
TEST_F(FChargesTest, KeyboardAloneEntersAnExpense) {
    // The earlier expense gives the suggestion list a name to offer when it is typed again.
    expense(QDate(2024, 3, 1), QStringLiteral("Вывоз мусора"), 900);  // the name list offers it
    const QDate day(2024, 3, 5);
    TFCharges& f = open();
    sendDate(day);
    // The window must be shown and active for key events to follow focus and for the suggestion
    // popup to open; qWaitForWindowActive fails the test if activation never happens.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ChargesGrid->setFocus();

    press(Qt::Key_Insert);
    type(QStringLiteral("Вывоз мусора"));
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the list of names typed before is open";
    // The suggestion list is the active popup here, so press sends Return to it, and the grid's
    // current column moves to suma only after events are processed.
    press(Qt::Key_Return);
    QCoreApplication::processEvents();  // the list hands its choice over after the key
    EXPECT_EQ(f.ChargesGrid->fieldName(f.ChargesGrid->currentIndex().column()), QStringLiteral("suma"));
    type(QStringLiteral("1500"));
    press(Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(f.dsCharges().state(), data::DatasetState::Browse);
    // The amount is read as suma * 100, so 1500 appears as 150000; the dataset must be back in
    // Browse with no message shown.
    EXPECT_EQ(db.rows(QStringLiteral("select name, suma * 100 from Charges where data = :d"),
                      {{QStringLiteral("d"), sql::toJetDate(day)}}),
              QStringList({QStringLiteral("Вывоз мусора|150000")}));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("Вывоз мусора=") + money(QStringLiteral("1 500,00"))}));
    EXPECT_EQ(footer(), money(QStringLiteral("1 500,00")));
}

// A row without an amount is refused with a word (not stored as nothing); Esc drops it.
TEST_F(FChargesTest, RowWithoutAnAmountIsRefusedUntilTypedOrDropped) {
    TFCharges& f = open();
    sendDate(QDate(2024, 3, 5));
    data::Dataset& ds = f.dsCharges();
    ds.append();
    ds.setValue(QStringLiteral("name"), QStringLiteral("Упаковка"));
    // The row has a name but no amount: posting shows exactly one message naming the row, keeps
    // the dataset in Insert and writes nothing; Esc then cancels the insert, still writing
    // nothing.
    f.ChargesGrid->postPendingRow();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->text,
              QStringLiteral("Не указана сумма расхода «Упаковка». Введите сумму или нажмите Esc, чтобы "
                             "отменить строку."));
    EXPECT_EQ(ds.state(), data::DatasetState::Insert);
    EXPECT_EQ(db.scalar(QStringLiteral("select Count(*) from Charges")).toInt(), 0);
    QTest::keyClick(f.ChargesGrid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), data::DatasetState::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("select Count(*) from Charges")).toInt(), 0);
}

TEST_F(FChargesTest, AddingADateKeepsCalendarOrderAndSelectsIt) {
    TFCharges& f = open();
    const QDate today = QDate::currentDate();
    const QString todayPart =
        QStringLiteral("%1[%2[%3]]").arg(today.year()).arg(MonthName(today.month()), dayText(today));
    // Dates are entered out of order, 10 May, then 2 March, then 1 March by command, and the tree
    // still lists March before May and days 01 before 02, followed by today's year; tmAddDateClick
    // and the action's trigger both read the queued input.
    dialogs->queueInput(QStringLiteral("10.05.2024"));
    f.tmAddDateClick();
    ASSERT_EQ(dialogs->last()->caption, QStringLiteral("Введите дату"));
    dialogs->queueInput(QStringLiteral("02.03.2024"));
    f.tmAddDate->trigger();
    EXPECT_EQ(TFCharges::DayOf(f.DailyTreeView->currentItem()), QDate(2024, 3, 2));
    sendDate(QDate(2024, 3, 1));
    EXPECT_EQ(tree(), QStringLiteral("2024[Март[01 02] Май[10]] ") + todayPart);

    // A date already there is only selected.
    sendDate(QDate(2024, 5, 10));
    EXPECT_EQ(tree(), QStringLiteral("2024[Март[01 02] Май[10]] ") + todayPart);
    EXPECT_EQ(TFCharges::DayOf(f.DailyTreeView->currentItem()), QDate(2024, 5, 10));

    // A cancelled date dialog leaves the selection on 10 May.
    dialogs->queueInput(std::nullopt);  // cancelled
    f.tmAddDateClick();
    EXPECT_EQ(TFCharges::DayOf(f.DailyTreeView->currentItem()), QDate(2024, 5, 10));
}

TEST_F(FChargesTest, EnterFoldsANodeAndARightClickAsksForADate) {
    TFCharges& f = open();
    QTreeWidgetItem* month = f.DailyTreeView->currentItem()->parent();
    f.DailyTreeView->setCurrentItem(month);
    // The month starts expanded; Return collapses it and Enter expands it again, and a right click
    // in the viewport asks for a date and selects the day it adds.
    ASSERT_TRUE(month->isExpanded());
    QTest::keyClick(f.DailyTreeView, Qt::Key_Return);
    EXPECT_FALSE(month->isExpanded());
    QTest::keyClick(f.DailyTreeView, Qt::Key_Enter);
    EXPECT_TRUE(month->isExpanded());

    dialogs->queueInput(QStringLiteral("07.01.2025"));
    QTest::mouseClick(f.DailyTreeView->viewport(), Qt::RightButton);
    EXPECT_EQ(TFCharges::DayOf(f.DailyTreeView->currentItem()), QDate(2025, 1, 7));
}

TEST_F(FChargesTest, InsertOnAYearOrMonthIsRefusedSilently) {
    expense(QDate(2024, 3, 1), QStringLiteral("Аренда"), 1000);
    TFCharges& f = open();
    sendDate(QDate(2024, 3, 1));
    QTreeWidgetItem* month = f.DailyTreeView->currentItem()->parent();
    // With a month or a year selected, Insert on the navigator leaves the dataset in Browse, shows
    // no message and adds no row; the button's tooltip still names the Ins key.
    for (QTreeWidgetItem* node : {month, month->parent()}) {
        f.DailyTreeView->setCurrentItem(node);
        f.DBNavigator1->press(ui::DBNavigator::Insert);
        EXPECT_EQ(f.dsCharges().state(), data::DatasetState::Browse) << node->text(0).toStdString();
    }
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(db.scalar(QStringLiteral("select Count(*) from Charges")).toInt(), 1);
    EXPECT_EQ(f.DBNavigator1->button(ui::DBNavigator::Insert)->toolTip(),
              QStringLiteral("Вставить запись  <Ins>"));
}

}  // namespace
