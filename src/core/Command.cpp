/*
 * Implements the failure paths of Mediator::TCustomCommand: Fail and FailSilently record the
 * exception's message and class name, and only Fail goes through SetState, which shows the message
 * box.
 */
#include "core/Command.h"

#include "core/ExceptionName.h"
#include "platform/ui/Dialogs.h"

namespace Mediator {

void TCustomCommand::SetState(uint8_t state) {
    state_ = state;
    if (state == csFailed) ui::showError(errorText_);
}

namespace {
QString messageOf(const std::exception& e) {
    // The program's own exceptions give their message(); any other falls back to what(), read as
    // UTF-8.
    const auto* own = dynamic_cast<const Exception*>(&e);
    return own ? own->message() : QString::fromUtf8(e.what());
}
}  // namespace

void TCustomCommand::Fail(const std::exception& e) {
    errorText_ = messageOf(e);
    exceptionClass_ = ExceptionClassName(e);
    SetState(csFailed);
}

void TCustomCommand::FailSilently(const std::exception& e) {
    errorText_ = messageOf(e);
    exceptionClass_ = ExceptionClassName(e);
    // Sets the state directly to bypass SetState's message box.
    state_ = csFailed;
}

}  // namespace Mediator
