/*
 * Defines the listener destructor, which removes the listener from the process-wide mediator.
 */
#include "core/CommandListener.h"

#include "core/Mediator.h"

namespace Mediator {

TCommandListener::~TCommandListener() {
    TMediator::Instance().Remove(this);
}

}  // namespace Mediator
