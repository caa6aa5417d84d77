/*
 * Checks the main window's start-up and its action handling. Each form is built from a data module
 * factory and an action registry. The database is created only on the first tick of a 100 ms
 * single-shot start timer. After that tick, connection state drives the caption, status panel 1
 * and which actions are enabled. Help and service actions stay enabled throughout. The tests also
 * cover registered handlers and working windows, hint and progress text in panel 0, the stored
 * currency choice, and the toolbar's width.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>

#include "AppTestSupport.h"
#include "app/ActionManager.h"
#include "app/CurrncyMenu.h"
#include "app/MainForm.h"
#include "core/IMyRegistry.h"
#include "core/RegFunctions.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "shared/shell/ActionRegistry.h"

using app::TMainForm;

namespace {

const QString kNotConnected = QStringLiteral("Не удалось подключить базу данных");

// Runs pending deleteLater deletions, so objects scheduled for deletion are really gone before the
// next check.
void freeDeferred() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Names of the enabled actions in the manager's order, which is the table order, so it compares
// with kHelpAndService as a list.
QStringList enabledActions(const TMainForm& form) {
    QStringList names;
    for (QAction* a : form.MainActionMan().actions()) {
        if (a->isEnabled()) names << a->objectName();
    }
    return names;
}

// The actions still enabled without a database, listed in table order.
const QStringList kHelpAndService = {"EditDBStruct", "ReConnect", "OpenManual", "GetProgramUpdate",
                                     "OpenAbout"};

// Each test gets fresh settings, scripted dialogs, a fake database state and its own registry.
// makeForm wires the fake factory to that state.
struct MainFormTest : ::testing::Test {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    FakeDataModule::State db;
    shell::TActionRegistry registry;

    std::unique_ptr<TMainForm> makeForm() {
        return std::make_unique<TMainForm>(TMainForm::Options{FakeDataModule::factory(db), &registry});
    }
};

}  // namespace

TEST_F(MainFormTest, CreatedWithOnlyHelpAndServiceEnabledAndAStartTimer) {
    auto form = makeForm();
    EXPECT_EQ(enabledActions(*form), kHelpAndService);
    EXPECT_EQ(form->windowTitle(), ApplicationTitle());
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_NE(form->StartTimer(), nullptr);
    EXPECT_TRUE(form->StartTimer()->isActive());
    EXPECT_TRUE(form->StartTimer()->isSingleShot());
    EXPECT_EQ(form->StartTimer()->interval(), 100);
    // A created count of 0 shows the constructor only starts the timer and leaves connecting to
    // the first tick.
    EXPECT_EQ(db.created, 0) << "the database waits for the first tick";
    EXPECT_EQ(ReadRegString("AppDir", "ExeDir", QString()), ProgramFolder());
}

TEST_F(MainFormTest, SetActionsEnabledLeavesHelpAndServiceAlone) {
    auto form = makeForm();
    form->SetActionsEnabled(true);
    // Enabling everything leaves one action off: the invisible search, which Qt keeps disabled.
    EXPECT_EQ(enabledActions(*form).size(), form->MainActionMan().actions().size() - 1)
        << "all but the invisible search, which Qt keeps disabled";
    form->SetActionsEnabled(false);
    EXPECT_EQ(enabledActions(*form), kHelpAndService);
    // Disabled help and service actions are not switched on either: the rule does not touch them.
    form->action("OpenAbout")->setEnabled(false);
    form->SetActionsEnabled(true);
    EXPECT_FALSE(form->action("OpenAbout")->isEnabled());
}

TEST_F(MainFormTest, FirstTickConnectsOnceAndFreesTheTimer) {
    auto form = makeForm();
    // The tick is called directly instead of waiting for the timer.
    form->StartTimerTick();
    // The timer pointer clears at once, while the object itself goes only when deferred deletes
    // run.
    EXPECT_EQ(form->StartTimer(), nullptr);
    freeDeferred();
    EXPECT_EQ(form->findChild<QTimer*>("StartTimer"), nullptr);
    EXPECT_EQ(db.created, 1);
    EXPECT_TRUE(form->isConnected());
    EXPECT_EQ(form->PanelText(1), "/data/shop.db");
    EXPECT_EQ(form->windowTitle(), ApplicationTitle());
    EXPECT_TRUE(form->action("OpenGoodsAction")->isEnabled());
    // After connecting, the settings menu gains exactly one item, whose submenu is the currency
    // menu.
    ASSERT_EQ(form->menu("tbxsbmSettings")->actions().size(), 1);
    EXPECT_NE(qobject_cast<app::TCurrncyMenu*>(form->menu("tbxsbmSettings")->actions()[0]->menu()), nullptr);

    // The tick clears the timer, so a second call finds nothing to do and does not connect again
    // or add another settings item.
    form->StartTimerTick();  // a second tick is impossible: nothing happens
    EXPECT_EQ(db.created, 1);
    EXPECT_EQ(form->menu("tbxsbmSettings")->actions().size(), 1);
}

TEST_F(MainFormTest, TickThatFailsStillFreesTheTimerAndShowsTheError) {
    // This factory throws from the first tick, the way a database that fails to open would.
    auto form = std::make_unique<TMainForm>(
        TMainForm::Options{[](db::IShellView&) -> std::unique_ptr<shell::IMainDataModule> {
                               throw Exception(QStringLiteral("Файл базы данных занят"));
                           },
                           &registry});
    form->StartTimerTick();
    EXPECT_EQ(form->StartTimer(), nullptr);
    freeDeferred();
    EXPECT_EQ(form->findChild<QTimer*>("StartTimer"), nullptr);
    // The exception's text is shown as a message, the timer is still freed and the window stays in
    // the offline state.
    EXPECT_EQ(dialogs->shownTexts(), QStringList({"Файл базы данных занят"}));
    EXPECT_EQ(enabledActions(*form), kHelpAndService);
}

TEST_F(MainFormTest, NotConnectedStateKeepsAUsableWindow) {
    db.connected = false;
    auto form = makeForm();
    form->StartTimerTick();
    EXPECT_FALSE(form->isConnected());
    // The caption and panel 1 are exactly what the fake reports for a failed connect.
    EXPECT_EQ(form->windowTitle(), " " + ApplicationTitle() + "   " + kNotConnected);
    EXPECT_EQ(form->PanelText(1), kNotConnected);
    EXPECT_EQ(enabledActions(*form), kHelpAndService);
}

// Uses the real factory. The application name is set to the title for the test and restored by the
// scope guard.
TEST_F(MainFormTest, StartWithoutStoredDatabaseAsksForAFileAndCancelKeepsAUsableWindow) {
    // The real data module: no stored file, the file dialog is cancelled.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(ApplicationTitle());
    auto restoreName = qScopeGuard([&name] { QCoreApplication::setApplicationName(name); });
    auto form = std::make_unique<TMainForm>(TMainForm::Options{app::DefaultDataModuleFactory(), &registry});
    form->show();
    EXPECT_TRUE(dialogs->shown().empty()) << "nothing asked before the first tick";
    form->StartTimerTick();
    // The test is skipped if a real database file is found, because then no file dialog appears.
    if (form->isConnected()) GTEST_SKIP() << "a database file lies beside the test program";
    ASSERT_FALSE(dialogs->shown().empty());
    // The first dialog shown is a file-open dialog, and cancelling it leaves the window in the
    // not-connected state.
    EXPECT_EQ(dialogs->shown().front().kind, "open");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), " " + ApplicationTitle() + "   " + kNotConnected);
    EXPECT_EQ(form->PanelText(1), kNotConnected);
    EXPECT_EQ(enabledActions(*form), kHelpAndService);
}

TEST_F(MainFormTest, OpenDataModuleTwiceChangesNothing) {
    auto form = makeForm();
    form->OpenDataModule();
    const shell::IMainDataModule* first = form->dataModule();
    const QStringList enabled = enabledActions(*form);
    // A second call keeps the first module and the enabling, so opening the data module twice is
    // harmless.
    form->OpenDataModule();
    EXPECT_EQ(form->dataModule(), first);
    EXPECT_EQ(db.created, 1);
    EXPECT_EQ(enabledActions(*form), enabled);
    EXPECT_TRUE(form->action("Sale")->isEnabled());
}

TEST_F(MainFormTest, LastWaybillActionNeedsAWaybill) {
    // Sale needs only a connection, while ShowLastNaklad also needs HasNaklad.
    db.hasNaklad = false;
    auto form = makeForm();
    form->StartTimerTick();
    EXPECT_TRUE(form->action("Sale")->isEnabled());
    EXPECT_FALSE(form->action("ShowLastNaklad")->isEnabled());
    db.hasNaklad = true;
    // Enabling rereads HasNaklad each time, so a waybill that appears later turns the action on at
    // the next SetActionsEnabled.
    form->SetActionsEnabled(true);
    EXPECT_TRUE(form->action("ShowLastNaklad")->isEnabled());
}

TEST_F(MainFormTest, ReconnectClosesWorkingWindowsAndFollowsTheOutcome) {
    // The QPointer turns null when the window is deleted, which shows that reconnect closed it.
    QPointer<QWidget> opened;
    registry.addWorkingWindow("JournalAction", [&opened](shell::IShell& shell) {
        opened = new QWidget(shell.mainWindow(), Qt::Window);
        return opened.data();
    });
    auto form = makeForm();
    form->StartTimerTick();
    form->action("JournalAction")->trigger();
    ASSERT_TRUE(opened && opened->isVisible());

    db.connectOnReconnect = false;
    // This reconnect fails: working windows close first, then the fake reports not connected and
    // only help and service remain.
    form->action("ReConnect")->trigger();
    freeDeferred();
    EXPECT_TRUE(opened.isNull()) << "working windows close before a reconnect";
    EXPECT_EQ(db.reconnects, 1);
    EXPECT_EQ(enabledActions(*form), kHelpAndService);
    EXPECT_EQ(form->PanelText(1), kNotConnected);

    db.connectOnReconnect = true;
    // A successful reconnect re-enables the actions and shows the path again.
    form->action("ReConnect")->trigger();
    EXPECT_TRUE(form->action("JournalAction")->isEnabled());
    EXPECT_EQ(form->PanelText(1), "/data/shop.db");
}

TEST_F(MainFormTest, SchemaUpgradeActionGoesToTheDataModule) {
    auto form = makeForm();
    // Before the first tick there is no data module, so the trigger does nothing.
    form->action("EditDBStruct")->trigger();  // no data module yet: nothing
    form->StartTimerTick();
    form->action("EditDBStruct")->trigger();
    EXPECT_EQ(db.upgrades, 1);
}

TEST_F(MainFormTest, WorkingWindowOpensOnceAndOnlyWithADatabase) {
    int created = 0;
    int resets = 0;
    // The goods window is registered with true and a reset callback; the non-cash window with
    // false. Going by the checks below, true windows need a database, false windows open without
    // one, and the callback runs when an existing window is shown again.
    registry.addWorkingWindow(
        "OpenGoodsAction",
        [&created](shell::IShell& shell) {
            ++created;
            auto* w = new QWidget(shell.mainWindow(), Qt::Window);
            w->setObjectName("GoodsForm");
            return w;
        },
        true, [&resets](shell::IShell&) { ++resets; });
    registry.addWorkingWindow(
        "BeznalOpen", [](shell::IShell& shell) { return new QWidget(shell.mainWindow(), Qt::Window); },
        false);

    db.connected = false;
    auto form = makeForm();
    form->StartTimerTick();
    form->openWorkingWindow("OpenGoodsAction");
    EXPECT_EQ(created, 0) << "no database: the catalogue does not open";
    form->openWorkingWindow("BeznalOpen");
    EXPECT_NE(form->workingWindow("BeznalOpen"), nullptr) << "the non-cash window skips the test";

    db.connectOnReconnect = true;
    form->action("ReConnect")->trigger();
    form->action("OpenGoodsAction")->trigger();
    QWidget* goods = form->workingWindow("OpenGoodsAction");
    ASSERT_NE(goods, nullptr);
    EXPECT_TRUE(goods->isVisible());
    EXPECT_EQ(goods->parentWidget(), form.get());

    // Triggering an open window does not create a second one. It calls the reset once and restores
    // the minimized window.
    goods->showMinimized();
    form->action("OpenGoodsAction")->trigger();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(goods->isMinimized()) << "shown again restored";

    // Closing frees the window after deferred deletion. The stored reference clears, so the next
    // trigger creates a new window, making the count 2.
    goods->close();
    freeDeferred();
    EXPECT_EQ(form->workingWindow("OpenGoodsAction"), nullptr) << "the reference clears when the window goes";
    form->action("OpenGoodsAction")->trigger();
    EXPECT_EQ(created, 2);
}

TEST_F(MainFormTest, RegisteredHandlerRunsAndItsFailureIsShown) {
    int runs = 0;
    registry.addHandler("AddType", [&runs](shell::IShell& shell) {
        ++runs;
        // The handler gets the shell and can query working windows. The goods window is not open
        // here, so it throws.
        if (!shell.workingWindow("OpenGoodsAction")) throw Exception(QStringLiteral("Каталог не открыт"));
    });
    auto form = makeForm();
    form->StartTimerTick();
    form->action("AddType")->trigger();
    EXPECT_EQ(runs, 1);
    // An exception from a handler becomes one shown message carrying its text.
    EXPECT_EQ(dialogs->shownTexts(), QStringList({"Каталог не открыт"}));
    // Actions nobody registered do nothing.
    form->action("Discont5")->trigger();
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(MainFormTest, HintGoesToPanelZeroAndAFailingHintLeavesItEmpty) {
    auto form = makeForm();
    form->MainAppEventsHint("Журнал всех накладных");
    EXPECT_EQ(form->PanelText(0), "Журнал всех накладных");

    // hintText is overridable, and a throwing override shows that a hint failure leaves panel 0
    // empty instead of propagating.
    struct FailingHintForm : TMainForm {
        using TMainForm::TMainForm;
        QString hintText(const QString&) const override { throw Exception(QStringLiteral("нет подсказки")); }
    };
    FailingHintForm failing(TMainForm::Options{FakeDataModule::factory(db), &registry});
    failing.MainAppEventsHint("Журнал всех накладных");
    EXPECT_EQ(failing.PanelText(0), QString());
}

TEST_F(MainFormTest, StatusTipOfAnActionReachesPanelZero) {
    auto form = makeForm();
    // The action's status tip reaches panel 0 through the normal Qt status-tip event.
    form->action("EditUndo2")->showStatusText(form.get());
    EXPECT_EQ(form->PanelText(0), "Отменяет редактирование ячейки");
}

TEST_F(MainFormTest, ConnectProgressCoversPanelZero) {
    auto form = makeForm();
    form->setHint("подсказка");
    // Starting the progress clears panel 0 at once. The hint is cleared afterwards, so the panel
    // ends up empty.
    form->beginProgress("Подключение ... ", 3);
    EXPECT_EQ(form->PanelText(0), QString());
    form->stepProgress();
    form->stepProgress();
    form->endProgress();
    form->setHint(QString());
    EXPECT_EQ(form->PanelText(0), QString());
}

TEST_F(MainFormTest, CurrencyMenuMarksTheStoredCurrencyAndStoresTheChoice) {
    {
        app::TCurrncyMenu menu;
        EXPECT_EQ(menu.title(), "Валюта");
        EXPECT_EQ(menu.item(0)->text(), "рубль");
        EXPECT_EQ(menu.item(1)->text(), "гривна");
        // With no stored currency, item 0 is checked. Triggering item 1 moves the check, as in a
        // single-choice group.
        EXPECT_EQ(menu.selectedTag(), 0) << "without a stored currency the rouble is marked";
        menu.item(1)->trigger();
        EXPECT_EQ(menu.selectedTag(), 1);
        EXPECT_FALSE(menu.item(0)->isChecked());
    }
    // The choice is written to Currency/SelCurrncy. The default of -1 would show that nothing was
    // written.
    EXPECT_EQ(CreateMyRegistry()->ReadInteger("Currency", "SelCurrncy", -1), 1);
    app::TCurrncyMenu again;
    // A new menu reads the stored tag back, so the choice survives a restart.
    EXPECT_EQ(again.selectedTag(), 1);
}

// The main toolbar has room for every button on a screen 1366 pixels wide: none is left behind the
// toolbar's extension arrow.
TEST_F(MainFormTest, ToolbarFitsAScreen1366PixelsWide) {
    auto form = makeForm();
    auto* bar = form->findChild<QToolBar*>(QStringLiteral("tbxMainToolbar"));
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) ++buttons;
    // Counting the buttons pins the toolbar at 13 buttons, so a button added later has to pass the
    // width check too.
    EXPECT_EQ(buttons, 13);
    // The toolbar's preferred width must fit in 1350 pixels, 16 less than the screen width.
    EXPECT_LE(bar->sizeHint().width(), 1366 - 16);
}
