/*
 * Checks that the last watched action runs again at the next start. An observer hooks the watched
 * actions and keeps only the most recent one in a queue of capacity 1. When the window closes,
 * that queue is saved to the settings as Act1, Act2 and so on. A later start replays a stored
 * action only if it exists and is enabled. The file also covers the mediator command that opens
 * the last waybill, and the main window's registration with the mediator singleton.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "AppTestSupport.h"
#include "app/ActManObsrvr.h"
#include "app/ActionManager.h"
#include "app/MainForm.h"
#include "core/Command.h"
#include "core/IMyDictionary.h"
#include "core/IMyRegistry.h"
#include "core/Mediator.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "shared/shell/ActionRegistry.h"

using app::TMainForm;

namespace {

// One program start: a main window over the same settings, connected, with counting handlers.
struct ProgramRun {
    // The counts are shared by reference, so a second run adds to the same map the test reads.
    QMap<QString, int>& runs;
    shell::TActionRegistry registry;
    FakeDataModule::State db;
    std::unique_ptr<TMainForm> form;

    explicit ProgramRun(QMap<QString, int>& counter) : runs(counter) {
        for (const char* name :
             {"OpenGoodsAction", "JournalAction", "ChargesAction", "Sale", "ShowLastNaklad"}) {
            const QString key = QString::fromLatin1(name);
            // The key is captured by value, so each handler counts under its own name.
            registry.addHandler(key, [this, key](shell::IShell&) { ++runs[key]; });
        }
        form = std::make_unique<TMainForm>(TMainForm::Options{FakeDataModule::factory(db), &registry});
        // The tick runs in the constructor, so any stored action has already been replayed when
        // the constructor returns.
        form->StartTimerTick();
    }
    void run(const char* name) { form->action(QString::fromLatin1(name))->trigger(); }
    void close() { form->close(); }
};

// Reads the stored dictionary as Key=Value strings in stored order.
QStringList storedLastActions() {
    const IMyDictionaryPtr dict = CreateMyRegistry()->ReadDict("Actions", "LastActions");
    QStringList pairs;
    for (int i = 0; i < dict->Count(); ++i) pairs << dict->GetItem(i).Key + "=" + dict->GetItem(i).Value;
    return pairs;
}

}  // namespace

TEST(RecentActions, TheLastWatchedActionRunsAgainAtTheNextStart) {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    QMap<QString, int> runs;
    {
        ProgramRun first(runs);
        EXPECT_TRUE(runs.isEmpty()) << "nothing stored yet: nothing reopens";
        first.run("JournalAction");
        first.run("OpenGoodsAction");
        // Sale is not among the watched actions, so the last watched action stays OpenGoodsAction.
        first.run("Sale");  // not watched: does not count as the last action
        first.close();
    }
    EXPECT_EQ(storedLastActions(), QStringList({"Act1=OpenGoodsAction"}));

    runs.clear();
    ProgramRun second(runs);
    // The second start replays only the stored action, exactly once.
    EXPECT_EQ(runs, (QMap<QString, int>{{"OpenGoodsAction", 1}}));
    // The restored action is queued again: closing at once keeps it.
    second.close();
    EXPECT_EQ(storedLastActions(), QStringList({"Act1=OpenGoodsAction"}));
}

TEST(RecentActions, UnknownOrDisabledStoredActionsAreIgnored) {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    IMyDictionaryPtr dict = CreateMyDictionary();
    // One stored name matches no action. The other names an action that stays disabled without a
    // waybill.
    dict->Add("Act1", "NoSuchAction");
    dict->Add("Act2", "ShowLastNaklad");
    CreateMyRegistry()->WriteDict("Actions", "LastActions", dict);

    QMap<QString, int> runs;
    shell::TActionRegistry registry;
    registry.addHandler("ShowLastNaklad", [&runs](shell::IShell&) { ++runs["ShowLastNaklad"]; });
    FakeDataModule::State db;
    db.hasNaklad = false;  // no waybill: "Накладная" stays disabled and does not reopen
    TMainForm form(TMainForm::Options{FakeDataModule::factory(db), &registry});
    form.StartTimerTick();
    EXPECT_TRUE(runs.isEmpty());
    // Neither stored entry is run, and no dialog is shown for them.
    EXPECT_TRUE(dialogs->shown().empty());
    // A start without a database reopens nothing either.
    db.connected = false;
    db.hasNaklad = true;
    // Even with a waybill, a start that fails to connect replays nothing, because the actions stay
    // disabled.
    TMainForm offline(TMainForm::Options{FakeDataModule::factory(db), &registry});
    offline.StartTimerTick();
    EXPECT_TRUE(runs.isEmpty());
}

TEST(RecentActions, ObserverWrapsTheHandlerAndKeepsOneAction) {
    TempSettings settings;
    app::TActionManager actions;
    int goods = 0;
    actions.setOnExecute("OpenGoodsAction", [&goods] { ++goods; });
    app::TActManObsrvr observer;
    // The observer must get its action list and watched names before HookActions wraps them.
    observer.SetActionList(&actions);
    observer.AddActionName("OpenGoodsAction");
    observer.AddActionName("JournalAction");
    observer.HookActions();
    EXPECT_EQ(observer.queue()->GetCapacity(), 1);

    actions.action("OpenGoodsAction")->trigger();
    // The wrapper still runs the action's own handler.
    EXPECT_EQ(goods, 1) << "the action's own work still runs";
    // JournalAction has no handler of its own. It is still queued, and with capacity 1 it replaces
    // OpenGoodsAction.
    actions.action("JournalAction")->trigger();  // no work of its own, still remembered
    EXPECT_EQ(observer.queue()->GetCount(), 1);
    observer.SaveLastActions();
    EXPECT_EQ(storedLastActions(), QStringList({"Act1=JournalAction"}));
    // Saving drains the queue, so a second save with nothing queued stores an empty dictionary.
    observer.SaveLastActions();  // nothing queued any more: an empty memory
    EXPECT_TRUE(storedLastActions().isEmpty());
}

TEST(RecentActions, CreateWaybillCommandOpensTheLastWaybill) {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    shell::TActionRegistry registry;
    int shown = 0;
    bool fail = false;
    registry.addHandler("ShowLastNaklad", [&](shell::IShell&) {
        if (fail) throw Exception(QStringLiteral("Накладная не найдена"));
        ++shown;
    });
    FakeDataModule::State db;
    TMainForm form(TMainForm::Options{FakeDataModule::factory(db), &registry});
    form.StartTimerTick();

    Mediator::TCreateNakladFormCommand command;
    // The connected main window receives the command and triggers ShowLastNaklad. The command
    // records success as csDone.
    Mediator::Send(command);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(command.State(), Mediator::TCustomCommand::csDone);

    fail = true;
    Mediator::TCreateNakladFormCommand failing;
    Mediator::Send(failing);
    // When the handler throws, the command ends as csFailed and keeps the exception's text.
    EXPECT_EQ(failing.State(), Mediator::TCustomCommand::csFailed);
    EXPECT_EQ(failing.ErrorText(), "Накладная не найдена");
}

TEST(RecentActions, MainWindowLeavesTheMediatorWhenFreed) {
    TempSettings settings;
    // The mediator is a process-wide singleton, so the count is compared with its value before the
    // form exists.
    const int before = Mediator::TMediator::Instance().Count();
    {
        shell::TActionRegistry registry;
        FakeDataModule::State db;
        TMainForm form(TMainForm::Options{FakeDataModule::factory(db), &registry});
        EXPECT_EQ(Mediator::TMediator::Instance().Count(), before + 1);
    }
    // Destroying the form unregisters it, which returns the count to its starting value.
    EXPECT_EQ(Mediator::TMediator::Instance().Count(), before);
}
