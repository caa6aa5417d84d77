/*
 * Implements the command base's state handling: SetState stores a state and shows the stored error
 * text when it is the failed one, while SetError records a message and marks failure without
 * showing it.
 */
#include "core/Commnd.h"

#include "platform/ui/Dialogs.h"

namespace Broker {

TCustomCommand::TCustomCommand(const QString& className)
    : errorText_(QStringLiteral("Ошибка выполнения команды: ") + className) {}

void TCustomCommand::SetState(uint8_t state) {
    state_ = state;
    if (state == csFailed) ui::showError(errorText_);
}

void TCustomCommand::SetError(const std::exception& e) {
    // Messages of the program's own exceptions are preferred; any other exception's what() text is
    // decoded as UTF-8.
    const auto* own = dynamic_cast<const Exception*>(&e);
    errorText_ = own ? own->message() : QString::fromUtf8(e.what());
    state_ = csFailed;
}

}  // namespace Broker
