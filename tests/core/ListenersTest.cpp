/*
 * Tests three broker listeners. TExecSQLListener runs cmdExecSQL text on the shared connection
 * from DataObjectsTest, and TDMListnr locates a row in a data module's headers and shows its
 * window. TDMListnr and TGUIListener throw EInvalidCast for components of the wrong class.
 * FakeModule stands in for the IWaybillHost module and counts window creation and showing.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "DataObjectsFixture.h"
#include "core/Broker.h"
#include "core/DMListnr.h"
#include "core/ExecSQLListener.h"
#include "core/GUIListener.h"
#include "core/IWaybillHost.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "platform/data/MemTable.h"

namespace {

TEST_F(DataObjectsTest, ExecSqlCommandRunsOnTheSharedConnection) {
    // Instance() is called for its side effect, so the listener exists before the command is sent.
    TExecSQLListener::Instance();
    auto command = Broker::SendSQL(Broker::cmdExecSQL, "update Accounts set done=-1 where idaccnt=1");
    EXPECT_EQ(command->GetState(), Broker::ICommand::csDone);
    EXPECT_EQ(conn_->scalar("select done from Accounts where idaccnt=1").toInt(), -1);
}

TEST_F(DataObjectsTest, ExecSqlCommandWithoutConnectionIsDoneAndChangesNothing) {
    TExecSQLListener::Instance();
    // With no connection the command still ends csDone, and only the seeded done=-1 row (idaccnt
    // 2) matches afterwards.
    SetSharedConnectionSource([] { return sql::ConnectionPtr(); });
    auto command = Broker::SendSQL(Broker::cmdExecSQL, "update Accounts set done=-1");
    EXPECT_EQ(command->GetState(), Broker::ICommand::csDone);
    EXPECT_EQ(conn_->scalar("select count(*) from Accounts where done=-1").toInt(), 1);
}

TEST_F(DataObjectsTest, FailingSqlCommandFailsWithTheMessage) {
    ScriptedDialogsScope dialogs;
    TExecSQLListener::Instance();
    // An unknown table makes the statement fail, giving csFailed plus an error box.
    auto command = Broker::SendSQL(Broker::cmdExecSQL, "update NoSuchTable set x=1");
    EXPECT_EQ(command->GetState(), Broker::ICommand::csFailed);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->caption, "Ошибка");
}

// A data module with a waybill list and a waybill window that records being shown.
class FakeModule : public QObject, public IWaybillHost {
public:
    data::MemTable headers;
    int created = 0;
    int shown = 0;
    bool windowExists = false;

    FakeModule() {
        headers.addField("idnakl", data::FieldType::Integer);
        headers.open();
        // Ids 3, 5 and 9 give one id to find (5) and one to miss (4).
        for (int id : {3, 5, 9}) headers.appendRow({id});
    }
    data::Dataset* WaybillHeaders() override { return &headers; }
    // created counts only the first call, so repeated ensures keep it at 1.
    void EnsureWaybillWindow() override {
        if (!windowExists) ++created;
        windowExists = true;
    }
    void ShowWaybillWindow() override { ++shown; }
};

TEST(DMListnr, ShowsTheWaybillWindowOnTheWaybill) {
    ScriptedDialogsScope dialogs;
    FakeModule module;
    auto listener = std::make_shared<TDMListnr>();
    Broker::GetMediator().Register(listener.get());
    listener->SetComponent(&module);

    auto command = Broker::SendInts(Broker::cmdShowNaklad, {5});
    EXPECT_EQ(command->GetState(), Broker::ICommand::csDone);
    EXPECT_EQ(module.created, 1);
    EXPECT_EQ(module.shown, 1);
    // Success leaves the headers cursor on id 5, and the window is ensured and shown once each.
    EXPECT_EQ(module.headers.value("idnakl").toInt(), 5);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST(DMListnr, MissingWaybillIsReportedAndTheListStaysPut) {
    ScriptedDialogsScope dialogs;
    FakeModule module;
    auto listener = std::make_shared<TDMListnr>();
    Broker::GetMediator().Register(listener.get());
    listener->SetComponent(&module);
    // The cursor is parked on id 9 so the test can see that it stays there after a failed lookup.
    module.headers.last();

    auto command = Broker::SendInts(Broker::cmdShowNaklad, {4});
    EXPECT_EQ(command->GetState(), Broker::ICommand::csDone);
    EXPECT_EQ(module.shown, 0);
    EXPECT_EQ(module.headers.value("idnakl").toInt(), 9);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->text, "Накладная не найдена");
    EXPECT_EQ(dialogs->last()->caption, "Информация");
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Warning);
}

TEST(DMListnr, TakesOnlyADataModule) {
    TDMListnr listener;
    QObject other;
    // A plain QObject is no IWaybillHost, so SetComponent throws.
    EXPECT_THROW(listener.SetComponent(&other), EInvalidCast);
}

class SomeForm : public QWidget {
    Q_OBJECT
};

TEST(GUIListener, TakesOnlyItsOwnWindowClass) {
    TGUIListener<SomeForm> listener;
    SomeForm form;
    QWidget other;
    listener.SetForm(&form);
    EXPECT_EQ(listener.GetForm(), &form);
    // Only SomeForm is accepted, and a bare QWidget throws.
    EXPECT_THROW(listener.SetForm(&other), EInvalidCast);
}

}  // namespace

#include "ListenersTest.moc"
