#pragma once

#include "core/CommandListener.h"

namespace expenses {

class TFCharges;

// The expenses window's command listener: a date added with "Добавить дата" goes into the tree and
// is selected there.
class TChargesFormCommandListener : public Mediator::TCommandListener {
public:
    explicit TChargesFormCommandListener(TFCharges* form);
    void Execute(Mediator::TCustomCommand& command) override;
};

}  // namespace expenses
