#pragma once

#include "core/ReentrantList.h"

#include "core/BrokerCommands.h"
#include "core/Commnd.h"
#include "core/Listener.h"

namespace Broker {

// The broker: offers every command to every registered listener, synchronously and in registration
// order. It keeps plain pointers to its listeners; their owners keep them alive and unregister them.
class IMediator {
public:
    virtual ~IMediator() = default;
    virtual void Notify(const ICommandPtr& command) = 0;
    virtual void Register(IListener* listener) = 0;
    // Removes every registration of the listener.
    virtual void Unregister(IListener* listener) = 0;
};

// Delivery is re-entrant: a handler may send further commands (delivered before it returns) and may
// register or unregister listeners; a listener unregistered during a delivery is not called any
// more, one registered during a delivery gets the next command.
class TMediator : public IMediator {
public:
    void Notify(const ICommandPtr& command) override;
    void Register(IListener* listener) override;
    void Unregister(IListener* listener) override;

    int Count() const;

private:
    TReentrantList<IListener> listeners_;
};

// The process-wide broker.
IMediator& GetMediator();

// Each creates the matching command, sets its number and payload, notifies the process-wide broker
// and returns the command, whose state tells how the listeners took it.
ICommandPtr SendCommand(uint8_t id);
ICommandPtr SendInts(uint8_t id, const QList<int>& ints);
ICommandPtr SendVariants(uint8_t id, const QVariantList& values);
ICommandPtr SendSQL(uint8_t id, const QString& sql);
ICommandPtr SendBool(uint8_t id, bool value);

}  // namespace Broker
