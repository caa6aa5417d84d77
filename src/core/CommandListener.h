#pragma once

#include <QObject>
#include <QPointer>

#include "core/Command.h"

namespace Mediator {

// The command listener of one working window. A descendant serves the command classes of its
// window in Execute, each through Serve<Command>(command, action):
//
//     void Execute(TCustomCommand& command) override {
//         Serve<TFindNakladFormCommand>(command, [&](TFindNakladFormCommand& c) { form()->find(c.Idnakl); });
//         Serve<TSelectIdoperCmd>(command, [&](TSelectIdoperCmd& c) { ... });
//     }
//
// The window creates its listener, adds it to the mediator and removes it before freeing it; the
// destructor removes it from the process-wide mediator as well, so a forgotten removal leaves no
// dangling entry.
class TCommandListener {
public:
    explicit TCommandListener(QObject* window = nullptr) : window_(window) {}
    virtual ~TCommandListener();
    TCommandListener(const TCommandListener&) = delete;
    TCommandListener& operator=(const TCommandListener&) = delete;

    virtual void Execute(TCustomCommand& command) = 0;

    // The window this listener serves (not owned); null once it is gone.
    QObject* Window() const { return window_.data(); }
    template <class Form>
    Form* WindowAs() const {
        return qobject_cast<Form*>(window_.data());
    }

protected:
    // Runs action when command is a Command: done on success; an exception of the program fails the
    // command with a message box (a silent abort fails it silently); other exceptions pass through.
    // Returns whether the command was of that class.
    template <class Command, class Action>
    bool Serve(TCustomCommand& command, Action&& action) {
        auto* typed = dynamic_cast<Command*>(&command);
        if (!typed) return false;
        try {
            action(*typed);
            command.SetState(TCustomCommand::csDone);
        } catch (const EAbort& e) {
            command.FailSilently(e);
        } catch (const Exception& e) {
            command.Fail(e);
        }
        return true;
    }

private:
    QPointer<QObject> window_;
};

}  // namespace Mediator
