/*
 * Checks that the waybills module registers its actions and working windows, and that these
 * actions, run through a minimal shell, create, show, delete, post and list waybills in one shared
 * waybill window and a journal window. The fixture registers the module, builds the shell over the
 * fixture's data module, and then runs every registered data module handler on that shell;
 * teardown undoes these steps in reverse. Tests drive the module by running registry handlers by
 * action name, answer its prompts through the fixture's queued dialog answers, and inspect the
 * headers dataset and the windows the shell keeps.
 */
#include <QAction>
#include <QHash>
#include <QPointer>

#include "NakladFormFixture.h"
#include "core/Broker.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"
#include "waybills/FJournal.h"
#include "waybills/JournalTree.h"
#include "waybills/WaybillsModule.h"

using namespace waybills;

namespace {

// The main window as the modules see it, over the test's main data module: it keeps the working
// windows the registry makes and holds the actions the waybill window looks for.
class TestShell : public shell::IShell, public shell::IMainDataModule {
public:
    TestShell(db::TDataMod& data, shell::TActionRegistry& registry) : data_(data), registry_(registry) {
        // The actions are children of the main widget, which owns them and lets action() find them
        // by object name.
        for (const char* name : {"ShowLastNaklad", "DeleteNaklad", "Sale", "Prihod"}) {
            auto* a = new QAction(&main_);
            a->setObjectName(QString::fromLatin1(name));
        }
    }
    ~TestShell() override {
        // A QPointer turns null when its window is deleted elsewhere, so only windows still alive
        // get deleted here.
        for (const QPointer<QWidget>& w : windows_) delete w.data();
    }

    QWidget* mainWindow() override { return &main_; }
    QAction* action(const QString& name) const override { return main_.findChild<QAction*>(name); }
    bool isConnected() const override { return data_.IsConnected(); }
    // The shell serves as its own data module and forwards those calls to the fixture's TDataMod.
    shell::IMainDataModule* dataModule() const override { return const_cast<TestShell*>(this); }
    QWidget* workingWindow(const QString& key) const override { return windows_.value(key).data(); }
    void openWorkingWindow(const QString& key) override {
        const shell::TActionRegistry::WorkingWindow* def = registry_.workingWindow(key);
        // Unknown keys and keys whose window is already open are ignored, so every action reuses
        // the same window.
        if (!def || workingWindow(key)) return;
        if (QWidget* w = def->create(*this)) windows_.insert(key, w);
    }

    bool IsConnected() const override { return data_.IsConnected(); }
    QString DbPath() const override { return data_.DbPath(); }
    void ReConnectDb() override {}
    void EditDBStructure() override {}
    bool HasNaklad() override { return data_.HasNaklad(); }
    db::TDataMod* dataMod() override { return &data_; }

    // Runs the handler registered for an action against this shell, as a menu command would.
    void run(const QString& action) { registry_.handler(action)(*this); }
    TNakladForm* form() const {
        return qobject_cast<TNakladForm*>(workingWindow(QStringLiteral("ShowLastNaklad")));
    }

private:
    db::TDataMod& data_;
    shell::TActionRegistry& registry_;
    QWidget main_;
    QHash<QString, QPointer<QWidget>> windows_;
};

class WaybillsModuleTest : public NakladFormFixture {
protected:
    void SetUp() override {
        NakladFormFixture::SetUp();
        RegisterModule(registry);
        shell = std::make_unique<TestShell>(data(), registry);
        // The data module handlers run only after the shell exists, since they take it as their
        // argument.
        for (const auto& handler : registry.dataModuleHandlers()) handler(*shell);
    }
    void TearDown() override {
        // The shell and its windows go first, then the window factory is cleared from the data
        // module, and only then does the fixture tear down.
        shell.reset();
        data().SetWaybillWindowFactory(nullptr);
        NakladFormFixture::TearDown();
    }

    shell::TActionRegistry registry;
    std::unique_ptr<TestShell> shell;
};

}  // namespace

TEST_F(WaybillsModuleTest, EveryWaybillActionHasItsWork) {
    EXPECT_NE(registry.workingWindow(QStringLiteral("ShowLastNaklad")), nullptr);
    for (const char* name : {"Prihod", "Sale", "Inventory", "EditNaklad", "Rollgoods", "Return", "Brak",
                             "actVzvrtPostav", "DeleteNaklad", "actNklClear", "actGdsDragToNkld", "Discont3",
                             "Discont5", "Discont10", "Discont0", "RepNaklad", "actNklWithRkvzt"})
        EXPECT_TRUE(bool(registry.handler(QString::fromLatin1(name)))) << name;
}

TEST_F(WaybillsModuleTest, KindActionCreatesTheWaybillAndOpensTheWindowOnIt) {
    // The action is disabled first, so the test shows that creating a waybill turns ShowLastNaklad
    // on.
    shell->action(QStringLiteral("ShowLastNaklad"))->setEnabled(false);
    shell->run(QStringLiteral("Sale"));
    ASSERT_NE(shell->form(), nullptr);
    EXPECT_EQ(shell->form()->kind(), kSale);
    EXPECT_EQ(headers().value("idk").toInt(), kSale);
    EXPECT_TRUE(shell->action(QStringLiteral("ShowLastNaklad"))->isEnabled());
    // The window sits on the main window's actions.
    EXPECT_EQ(shell->form()->action(QStringLiteral("Prihod")), shell->action(QStringLiteral("Prihod")));

    // A second kind goes into the same window.
    shell->run(QStringLiteral("Prihod"));
    EXPECT_EQ(shell->form()->kind(), kReceipt);
    EXPECT_EQ(headers().recordCount(), 2);
}

TEST_F(WaybillsModuleTest, ShowWaybillCommandOpensTheWindowOnThatWaybill) {
    const qint64 first = db.addNaklad(kTransfer, kWarehouse, kWarehouse, kShop);
    db.addNaklad(kSale, kShop, kShop, 0);
    headers().refresh();
    ASSERT_EQ(shell->form(), nullptr);
    // Sends the waybill id through the broker; the window opens on that waybill even though
    // another was added after it.
    auto command = Broker::SendInts(Broker::cmdShowNaklad, {int(first)});
    EXPECT_EQ(command->GetState(), Broker::ICommand::csDone);
    ASSERT_NE(shell->form(), nullptr);
    EXPECT_EQ(headers().value("idnakl").toLongLong(), first);
    EXPECT_EQ(shell->form()->kind(), kTransfer);
}

TEST_F(WaybillsModuleTest, DeletingTheLastWaybillDisablesShowLast) {
    shell->run(QStringLiteral("Sale"));
    // The Ok answer confirms the delete prompt; with no waybills left, ShowLastNaklad is turned
    // off.
    dialogs->queueAnswer(ui::Ok);
    shell->run(QStringLiteral("DeleteNaklad"));
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_FALSE(shell->action(QStringLiteral("ShowLastNaklad"))->isEnabled());
}

TEST_F(WaybillsModuleTest, JournalFollowsWaybillsMadeDeletedAndPostedAndOpensThem) {
    EXPECT_NE(registry.workingWindow(QStringLiteral("JournalAction")), nullptr);
    shell->openWorkingWindow(QStringLiteral("JournalAction"));
    auto* journal = shell->workingWindowAs<TFJournal>(QStringLiteral("JournalAction"));
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->tree()->topLevelItemCount(), 0);

    // A new waybill is dated now: the journal gets today's nodes and, listing all, the waybill.
    shell->run(QStringLiteral("Sale"));
    const qint64 sale = headers().value("idnakl").toLongLong();
    const QDate today = QDate::currentDate();
    // The tree's node path is year, month, day.
    EXPECT_NE(journal->tree()->NodeOf({today.year(), today.month(), today.day()}), nullptr);
    ASSERT_EQ(journal->list().recordCount(), 1);
    // A sale with no buyer lists Розница as its recipient.
    EXPECT_EQ(journal->list().value("komu").toString(), "Розница");
    shell->run(QStringLiteral("Prihod"));  // no supplier yet: not listed
    EXPECT_EQ(journal->list().recordCount(), 1);

    // Deleting a listed waybill and posting one show in the list.
    shell->run(QStringLiteral("Sale"));
    EXPECT_EQ(journal->list().recordCount(), 2);
    dialogs->queueAnswer(ui::Ok);
    shell->run(QStringLiteral("DeleteNaklad"));
    EXPECT_EQ(journal->list().recordCount(), 1);
    ASSERT_TRUE(headers().locate(QStringLiteral("idnakl"), sale));
    db.addLine(sale, sugar, 1);
    dialogs->queueAnswer(ui::Ok);
    // Two Ok answers are queued for the prompts that posting raises.
    dialogs->queueAnswer(ui::Ok);
    shell->form()->DoneBtnClick();
    ASSERT_TRUE(db.isDone(sale));
    // The journal's list reflects the posting without any refresh by the test.
    EXPECT_TRUE(journal->list().field(QStringLiteral("done")).asBoolean());

    // The journal opens its waybill in the waybill window.
    headers().last();
    journal->OpenCurrentNaklad();
    EXPECT_EQ(headers().value("idnakl").toLongLong(), sale);
}
