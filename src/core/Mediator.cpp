/*
 * Keeps the process-wide list of command listeners and delivers each sent command through a list
 * that tolerates changes made during delivery.
 */
#include "core/Mediator.h"

#include <algorithm>

namespace Mediator {

TMediator& TMediator::Instance() {
    // Never destroyed, so listeners that outlive static destruction can still remove themselves.
    static TMediator* mediator = new TMediator;
    return *mediator;
}

void TMediator::Add(TCommandListener* listener) {
    if (!listener)
        throw Exception(QStringLiteral("Только объекты класса TCommandListener могут быть добавлены"));
    listeners_.add(listener);
}

void TMediator::Remove(TCommandListener* listener) {
    listeners_.remove(listener);
}

int TMediator::Count() const {
    return listeners_.count();
}

void TMediator::Send(TCustomCommand& command) {
    // Execute runs synchronously, so a handler that sends another command nests that delivery
    // inside this forEach.
    listeners_.forEach([&command](TCommandListener* listener) { listener->Execute(command); });
}

}  // namespace Mediator
