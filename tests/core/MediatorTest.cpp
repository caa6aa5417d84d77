/*
 * Tests TMediator's delivery rules using ProbeListener, which logs "name:command" for the two
 * command classes it serves and runs a per-test hook. Send offers a command to every registered
 * listener in registration order: a served command becomes csDone and an unserved one stays csNew.
 * An Exception thrown by a handler is caught, recorded as the command's error and shown in a box,
 * except EAbort, which shows none; other exceptions such as std::bad_alloc reach the sender. The
 * tests also cover nested sends, removal and addition during delivery, and the process-wide
 * instance dropping a destroyed listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/Mediator.h"
#include "fixtures/ScriptedDialogsScope.h"

using namespace Mediator;

namespace {

// ENotFound is a test-local exception type derived from Exception, so its class name can be
// checked through ExceptionClass.
TOVARIX_EXCEPTION(ENotFound, Exception)

// A listener whose behaviour for each command class is set by the test.
class ProbeListener : public TCommandListener {
public:
    ProbeListener(QString name, QStringList* log) : name_(std::move(name)), log_(log) {}

    std::function<void(TFindNakladFormCommand&)> onFind = [](TFindNakladFormCommand&) {};
    std::function<void(TSelectIdoperCmd&)> onSelect = [](TSelectIdoperCmd&) {};

    // Serve runs its lambda only when the command is of that class, so any other command class
    // passes through without a log entry.
    void Execute(TCustomCommand& command) override {
        Serve<TFindNakladFormCommand>(command, [&](TFindNakladFormCommand& c) {
            *log_ << name_ + ":find";
            onFind(c);
        });
        Serve<TSelectIdoperCmd>(command, [&](TSelectIdoperCmd& c) {
            *log_ << name_ + ":select";
            onSelect(c);
        });
    }

private:
    QString name_;
    QStringList* log_;
};

class MediatorTest : public ::testing::Test {
protected:
    ScriptedDialogsScope dialogs;
    TMediator mediator;
    QStringList log;
};

TEST_F(MediatorTest, SendWithoutListenersLeavesTheCommandNew) {
    TFindNakladFormCommand command(5);
    mediator.Send(command);
    EXPECT_EQ(command.State(), TCustomCommand::csNew);
    EXPECT_TRUE(command.ErrorText().isEmpty());
}

TEST_F(MediatorTest, EveryListenerIsOfferedEveryCommandInRegistrationOrder) {
    ProbeListener a("a", &log), b("b", &log), c("c", &log);
    mediator.Add(&b);
    mediator.Add(&a);
    mediator.Add(&c);
    TFindNakladFormCommand find(1);
    mediator.Send(find);
    TSelectIdoperCmd select(2);
    mediator.Send(select);
    // Even with three listeners registered, this command adds no log entry and stays csNew.
    TOpenGoodsRep unserved;  // nobody serves it
    mediator.Send(unserved);
    EXPECT_EQ(log, QStringList({"b:find", "a:find", "c:find", "b:select", "a:select", "c:select"}));
    EXPECT_EQ(find.State(), TCustomCommand::csDone);
    EXPECT_EQ(unserved.State(), TCustomCommand::csNew);
}

TEST_F(MediatorTest, FailureOfAHandlerBecomesTheCommandsErrorAndAMessageBox) {
    ProbeListener a("a", &log);
    a.onFind = [](TFindNakladFormCommand&) { throw ENotFound("Накладная не найдена"); };
    mediator.Add(&a);
    TFindNakladFormCommand command(404);
    EXPECT_NO_THROW(mediator.Send(command));
    EXPECT_EQ(command.State(), TCustomCommand::csFailed);
    EXPECT_EQ(command.ErrorText(), "Накладная не найдена");
    // ExceptionClass records the thrown type's name and is checked by suffix only.
    EXPECT_TRUE(command.ExceptionClass().endsWith("ENotFound"));
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->caption, "Ошибка");
    EXPECT_EQ(dialogs->last()->text, "Накладная не найдена");
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Error);
}

TEST_F(MediatorTest, LastStateWinsAndEachFailingHandlerShowsItsBox) {
    struct Case {
        const char* name;
        bool firstFails, secondFails;
        uint8_t state;
        size_t boxes;
    };
    // Each listener overwrites the state in turn: done then failed ends csFailed, and failed then
    // done ends csDone. Each failure shows its own box, so two failures give two boxes.
    const Case cases[] = {
        {"done then failed", false, true, TCustomCommand::csFailed, 1},
        {"failed then done", true, false, TCustomCommand::csDone, 1},
        {"both failed", true, true, TCustomCommand::csFailed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        TMediator m;
        ProbeListener first("1", &log), second("2", &log);
        auto failIf = [](bool fails) {
            return [fails](TSelectIdoperCmd&) {
                if (fails) throw Exception("Строка не найдена");
            };
        };
        first.onSelect = failIf(c.firstFails);
        second.onSelect = failIf(c.secondFails);
        m.Add(&first);
        m.Add(&second);
        TSelectIdoperCmd command(3);
        m.Send(command);
        EXPECT_EQ(command.State(), c.state);
        EXPECT_EQ(dialogs->shown().size(), c.boxes);
    }
}

TEST_F(MediatorTest, SilentAbortFailsWithoutABox) {
    ProbeListener a("a", &log);
    a.onFind = [](TFindNakladFormCommand&) { throw EAbort(); };
    mediator.Add(&a);
    TFindNakladFormCommand command(1);
    mediator.Send(command);
    EXPECT_EQ(command.State(), TCustomCommand::csFailed);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(MediatorTest, SystemExceptionsPassThroughToTheSender) {
    ProbeListener a("a", &log);
    a.onFind = [](TFindNakladFormCommand&) { throw std::bad_alloc(); };
    mediator.Add(&a);
    TFindNakladFormCommand command(1);
    EXPECT_THROW(mediator.Send(command), std::bad_alloc);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(MediatorTest, AddingNoListenerRaises) {
    try {
        mediator.Add(nullptr);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Только объекты класса TCommandListener могут быть добавлены");
    }
}

TEST_F(MediatorTest, HandlerThatSendsIsServedBeforeItReturns) {
    ProbeListener a("a", &log), b("b", &log);
    a.onFind = [&](TFindNakladFormCommand&) {
        TSelectIdoperCmd inner(9);
        mediator.Send(inner);
        log << QStringLiteral("inner state %1").arg(inner.State());
    };
    mediator.Add(&a);
    mediator.Add(&b);
    TFindNakladFormCommand outer(1);
    mediator.Send(outer);
    // Trace: a's find handler sends inner, which a and then b serve before a's handler logs its
    // state. Only after that is the outer command offered to b.
    EXPECT_EQ(log, QStringList({"a:find", "a:select", "b:select", "inner state 1", "b:find"}));
}

TEST_F(MediatorTest, RemovalDuringDeliveryIsSafe) {
    ProbeListener a("a", &log), b("b", &log), c("c", &log);
    a.onFind = [&](TFindNakladFormCommand&) {
        mediator.Remove(&a);  // itself
        mediator.Remove(&b);  // one not yet called
    };
    mediator.Add(&a);
    mediator.Add(&b);
    mediator.Add(&c);
    TFindNakladFormCommand first(1);
    mediator.Send(first);
    // a removes itself and b during its own call, so b is skipped for this command and only c
    // remains, giving Count 1.
    EXPECT_EQ(log, QStringList({"a:find", "c:find"}));
    EXPECT_EQ(mediator.Count(), 1);

    log.clear();
    ProbeListener late("late", &log);
    c.onFind = [&](TFindNakladFormCommand&) { mediator.Add(&late); };
    TFindNakladFormCommand second(2);
    mediator.Send(second);
    EXPECT_EQ(log, QStringList({"c:find"}));  // added during delivery: gets the next command
    TFindNakladFormCommand third(3);
    mediator.Send(third);
    // The third command reaches late, which was added after c and so comes after it in order.
    EXPECT_EQ(log, QStringList({"c:find", "c:find", "late:find"}));
}

TEST_F(MediatorTest, AFreedListenerLeavesTheProcessWideMediator) {
    TMediator& global = TMediator::Instance();
    const int before = global.Count();
    {
        ProbeListener a("a", &log);
        global.Add(&a);
        EXPECT_EQ(global.Count(), before + 1);
    }
    // Destroying the listener removed it from TMediator::Instance, so the free Send reaches no
    // ProbeListener and the log stays empty.
    EXPECT_EQ(global.Count(), before);
    TFindNakladFormCommand command(1);
    Send(command);
    EXPECT_TRUE(log.isEmpty());
}

}  // namespace
