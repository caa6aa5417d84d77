#pragma once

#include "core/CommandListener.h"

namespace waybills {

class TNakladForm;

// The waybill window's command listener: other windows make a waybill current (a missing one fails
// the command with "Накладная не найдена"), make a line current, and have the article list of the
// lines read again after the goods table changed.
class TNakladFormCommandListener : public Mediator::TCommandListener {
public:
    explicit TNakladFormCommandListener(TNakladForm* form);
    void Execute(Mediator::TCustomCommand& command) override;
};

}  // namespace waybills
