/*
 * Exercises the Broker mediator: command objects and their states, listener registration and
 * delivery order, the Send helpers on the global mediator, and how failures inside a handler
 * become states and error boxes. ScriptedDialogsScope records boxes instead of showing them.
 * ProbeListener logs "name:id" for every command it receives. Only for its served id does it copy
 * the payload and run the test's handler through RunCommand, the step that moves a command's
 * state. Delivery is synchronous, so a handler may notify or unregister during delivery and the
 * tests check the resulting order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/Broker.h"
#include "fixtures/ScriptedDialogsScope.h"

using namespace Broker;

namespace {

// A listener that serves one command number with a handler set by the test.
class ProbeListener : public TCustomListener {
public:
    // A served number of 0 makes the listener only log, never run a command.
    ProbeListener(QString name, QStringList* log, uint8_t serves = 0)
        : name_(std::move(name)), log_(log), serves_(serves) {}

    // Replaced by tests to decide what the handler does: return, throw a program error, abort or
    // throw a system exception.
    std::function<void()> onCommand = [] {};
    QList<int> ints;
    QVariantList variants;
    QString text;
    bool flag = false;

    using TCustomListener::BoolOf;

protected:
    // Logs before filtering, so the log shows every delivery, including ones this listener
    // ignores.
    void HandleCommand(const ICommandPtr& command) override {
        *log_ << QStringLiteral("%1:%2").arg(name_).arg(command->GetCommandId());
        if (serves_ == 0 || command->GetCommandId() != serves_) return;
        // The payload is copied before RunCommand, so it is recorded even when the handler then
        // fails.
        ints = IntsOf(command);
        variants = VariantsOf(command);
        text = TextOf(command);
        flag = BoolOf(command);
        // The lambda calls onCommand through this, so a handler assigned after registration is
        // still the one run.
        RunCommand(command, [&] { onCommand(); });
    }

private:
    QString name_;
    QStringList* log_;
    uint8_t serves_;
};

// Dialogs are declared first, so the recorder outlives the broker.
class BrokerTest : public ::testing::Test {
protected:
    ScriptedDialogsScope dialogs;
    TMediator broker;
    QStringList log;
};

// Every command type starts with id 0 in state csNew, with an error text naming its own class.
TEST(BrokerCommand, StartsNewWithTheGenericErrorText) {
    struct Case {
        ICommandPtr command;
        const char* className;
    };
    const Case cases[] = {
        {std::make_shared<TCustomCommand>(), "TCustomCommand"},
        {std::make_shared<TCommandIntArr>(), "TCommandIntArr"},
        {std::make_shared<TCommandVarArr>(), "TCommandVarArr"},
        {std::make_shared<TCommandSQL>(), "TCommandSQL"},
        {std::make_shared<TCommandBool>(), "TCommandBool"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.command->GetCommandId(), 0);
        EXPECT_EQ(c.command->GetState(), ICommand::csNew);
        EXPECT_EQ(c.command->GetErrorText(), QStringLiteral("Ошибка выполнения команды: ") + c.className);
    }
}

TEST(BrokerCommand, SetErrorIsSilentAndSetStateFailedShowsTheBox) {
    ScriptedDialogsScope dialogs;
    TCommandSQL command;
    // SetError fails the command and stores the text without showing a box. Only
    // SetState(csFailed) shows the stored text, captioned "Ошибка".
    command.SetError(Exception("Счет закрыт"));
    EXPECT_EQ(command.GetState(), ICommand::csFailed);
    EXPECT_EQ(command.GetErrorText(), "Счет закрыт");
    EXPECT_TRUE(dialogs->shown().empty());
    command.SetState(ICommand::csFailed);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->caption, "Ошибка");
    EXPECT_EQ(dialogs->last()->text, "Счет закрыт");
}

// A listener registered twice receives each command twice, in registration order; the log shows
// cmdBuyerChanged as 21.
TEST_F(BrokerTest, DeliveryInRegistrationOrderAndTwiceForADoubleRegistration) {
    ProbeListener a("a", &log), b("b", &log);
    broker.Register(&b);
    broker.Register(&a);
    broker.Register(&b);
    auto command = std::make_shared<TCustomCommand>();
    command->SetCommandId(cmdBuyerChanged);
    broker.Notify(command);
    EXPECT_EQ(log, QStringList({"b:21", "a:21", "b:21"}));

    log.clear();
    broker.Unregister(&b);  // every registration goes
    broker.Notify(command);
    EXPECT_EQ(log, QStringList({"a:21"}));
    EXPECT_EQ(broker.Count(), 1);
}

// Nobody serves this number, so RunCommand never runs and the state remains csNew.
TEST_F(BrokerTest, UnhandledCommandStaysNew) {
    ProbeListener a("a", &log, cmdInvoiceNew);
    broker.Register(&a);
    auto command = std::make_shared<TCustomCommand>();
    command->SetCommandId(cmdInvoiceDelete);
    broker.Notify(command);
    EXPECT_EQ(command->GetState(), ICommand::csNew);
}

// These listeners are registered on the global mediator that the Send helpers use; each helper
// returns the command after delivery.
TEST_F(BrokerTest, SendingFunctionsCarryNumberAndPayload) {
    ProbeListener ints("i", &log, cmdInvoiceDelete), vars("v", &log, cmdInvoiceSetNumber),
        sql("s", &log, cmdPrintBill), flag("f", &log, cmdInvoiceRowChanged), none("n", &log, cmdSalePosted);
    for (ProbeListener* l : {&ints, &vars, &sql, &flag, &none}) GetMediator().Register(l);

    EXPECT_EQ(SendInts(cmdInvoiceDelete, {7, 8})->GetState(), ICommand::csDone);
    EXPECT_EQ(ints.ints, QList<int>({7, 8}));
    EXPECT_EQ(SendVariants(cmdInvoiceSetNumber, {12, "А-15"})->GetState(), ICommand::csDone);
    EXPECT_EQ(vars.variants, QVariantList({12, "А-15"}));
    // (a number nobody else in the program serves, so no real listener runs the text)
    EXPECT_EQ(SendSQL(cmdPrintBill, "update Accounts set closed = true")->GetState(), ICommand::csDone);
    EXPECT_EQ(sql.text, "update Accounts set closed = true");
    EXPECT_EQ(SendBool(cmdInvoiceRowChanged, true)->GetState(), ICommand::csDone);
    EXPECT_TRUE(flag.flag);
    const ICommandPtr sale = SendCommand(cmdSalePosted);
    EXPECT_EQ(sale->GetCommandId(), cmdSalePosted);
    EXPECT_EQ(sale->GetState(), ICommand::csDone);
    // Payload of another kind reads as empty.
    EXPECT_TRUE(none.ints.isEmpty());
    // A command with no bool payload reads as false.
    EXPECT_FALSE(ProbeListener::BoolOf(sale));
}

TEST_F(BrokerTest, RunnerStatesAndFailures) {
    struct Case {
        const char* name;
        std::function<void()> handler;
        uint8_t state;
        QString error;
        size_t boxes;
    };
    // Returning leaves the generic text in place. A program Exception stores its text and shows
    // one box. EAbort fails with "Operation aborted" and no box.
    const Case cases[] = {
        {"done", [] {}, ICommand::csDone, "Ошибка выполнения команды: TCustomCommand", 0},
        {"program error", [] { throw Exception("Нельзя удалить закрытый счет"); }, ICommand::csFailed,
         "Нельзя удалить закрытый счет", 1},
        {"silent abort", [] { throw EAbort(); }, ICommand::csFailed, "Operation aborted", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        // A fresh mediator per case, so listeners from one case never see the next.
        TMediator b;
        ProbeListener l("l", &log, cmdInvoiceDelete);
        l.onCommand = c.handler;
        b.Register(&l);
        auto command = std::make_shared<TCustomCommand>();
        command->SetCommandId(cmdInvoiceDelete);
        // Exceptions of the program's own kinds are caught inside delivery and turned into state.
        EXPECT_NO_THROW(b.Notify(command));
        EXPECT_EQ(command->GetState(), c.state);
        EXPECT_EQ(command->GetErrorText(), c.error);
        ASSERT_EQ(dialogs->shown().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(dialogs->last()->text, c.error);
        }
    }
}

TEST_F(BrokerTest, SystemExceptionsPassThrough) {
    ProbeListener l("l", &log, cmdLineNew);
    // A standard library exception is not one of the program's own kinds: it leaves Notify and no
    // box is shown.
    l.onCommand = [] { throw std::runtime_error("disk"); };
    broker.Register(&l);
    auto command = std::make_shared<TCustomCommand>();
    command->SetCommandId(cmdLineNew);
    EXPECT_THROW(broker.Notify(command), std::runtime_error);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(BrokerTest, HandlerMaySendAndUnregisterDuringDelivery) {
    ProbeListener closer("closer", &log, cmdInvoiceClose), debts("debts", &log, cmdInvoiceClosed),
        later("later", &log, cmdInvoiceClose);
    closer.onCommand = [&] {
        auto closed = std::make_shared<TCustomCommand>();
        closed->SetCommandId(cmdInvoiceClosed);
        broker.Notify(closed);  // delivered before this handler returns
        broker.Unregister(&later);
    };
    broker.Register(&closer);
    broker.Register(&debts);
    broker.Register(&later);
    auto command = std::make_shared<TCommandIntArr>();
    command->SetCommandId(cmdInvoiceClose);
    broker.Notify(command);
    // closer handles 7, and its nested notify delivers 8 to all three listeners before returning.
    // later is then removed, so the outer delivery of 7 reaches debts but skips later.
    EXPECT_EQ(log, QStringList({"closer:7", "closer:8", "debts:8", "later:8", "debts:7"}));
    EXPECT_EQ(broker.Count(), 2);
}

TEST_F(BrokerTest, UnregisteredListenerIsNotCalled) {
    ProbeListener a("a", &log);
    {
        ProbeListener gone("gone", &log);
        GetMediator().Register(&gone);
        GetMediator().Register(&a);
    }  // its destructor unregisters it
    SendCommand(cmdShowDebtors);
    EXPECT_EQ(log, QStringList({"a:31"}));
    // Leaves the global mediator without a pointer to a, which is destroyed when the test ends.
    GetMediator().Unregister(&a);
}

}  // namespace
