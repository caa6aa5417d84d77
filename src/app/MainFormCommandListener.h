#pragma once

#include "core/CommandListener.h"

namespace app {

class TMainForm;

// The main window's listener of the command mediator: opens the waybill window on the current
// waybill when another window asks for it (TCreateNakladFormCommand); a failure becomes the command's
// error.
class TMainFormCommandListener : public Mediator::TCommandListener {
public:
    explicit TMainFormCommandListener(TMainForm* form);

    void Execute(Mediator::TCustomCommand& command) override;
};

}  // namespace app
