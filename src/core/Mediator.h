#pragma once

#include "core/ReentrantList.h"

#include "core/Command.h"
#include "core/CommandListener.h"

namespace Mediator {

// Offers every command to every registered listener, synchronously and in registration order.
// Listeners are not owned. Delivery is re-entrant: a handler may send further commands (delivered
// before it returns) and may add or remove listeners; a listener removed during a delivery is not
// called any more, one added during a delivery gets the next command.
class TMediator {
public:
    TMediator() = default;
    TMediator(const TMediator&) = delete;
    TMediator& operator=(const TMediator&) = delete;

    // The process-wide mediator.
    static TMediator& Instance();

    // Appends; null raises "Только объекты класса TCommandListener могут быть добавлены".
    void Add(TCommandListener* listener);
    void Remove(TCommandListener* listener);
    // Calls Execute of every listener in list order. The sender owns the command.
    void Send(TCustomCommand& command);

    int Count() const;

private:
    TReentrantList<TCommandListener> listeners_;
};

// Sends through the process-wide mediator.
inline void Send(TCustomCommand& command) {
    TMediator::Instance().Send(command);
}

}  // namespace Mediator
