#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "core/Commnd.h"

namespace Broker {

class IListener {
public:
    virtual ~IListener() = default;
    virtual void Notify(const ICommandPtr& command) = 0;
};

// Base of the broker's listeners: Notify forwards to HandleCommand, which a descendant overrides to
// test the command number and run its handler through one of the runners:
//
//     void HandleCommand(const ICommandPtr& c) override {
//         if (c->GetCommandId() == cmdInvoiceDelete) RunWithInts(c, intsOf(c), [&](const QList<int>& ids) {
//         ... });
//     }
//
// A runner marks the command done when the handler returns; an exception of the program becomes the
// command's error and a message box (a silent abort fails it silently); other exceptions pass through.
// The destructor unregisters the listener from the process-wide broker.
class TCustomListener : public IListener {
public:
    TCustomListener() = default;
    ~TCustomListener() override;
    TCustomListener(const TCustomListener&) = delete;
    TCustomListener& operator=(const TCustomListener&) = delete;

    void Notify(const ICommandPtr& command) final { HandleCommand(command); }

protected:
    virtual void HandleCommand(const ICommandPtr& command) {}

    template <class Handler>
    void RunCommand(const ICommandPtr& command, Handler&& handler) {
        run(command, [&] { handler(); });
    }
    template <class Handler>
    void RunWithText(const ICommandPtr& command, const QString& text, Handler&& handler) {
        run(command, [&] { handler(text); });
    }
    template <class Handler>
    void RunWithInts(const ICommandPtr& command, const QList<int>& ints, Handler&& handler) {
        run(command, [&] { handler(ints); });
    }
    template <class Handler>
    void RunWithVariant(const ICommandPtr& command, const QVariantList& values, Handler&& handler) {
        run(command, [&] { handler(values); });
    }

    // The payloads of a command, empty when it carries another kind.
    static QList<int> IntsOf(const ICommandPtr& command);
    static QVariantList VariantsOf(const ICommandPtr& command);
    static QString TextOf(const ICommandPtr& command);
    static bool BoolOf(const ICommandPtr& command);

private:
    template <class Body>
    static void run(const ICommandPtr& command, Body&& body) {
        try {
            body();
            command->SetState(ICommand::csDone);
        } catch (const EAbort& e) {
            command->SetError(e);
        } catch (const Exception& e) {
            command->SetError(e);
            command->SetState(ICommand::csFailed);
        }
    }
};

}  // namespace Broker
