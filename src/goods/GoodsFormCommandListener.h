#pragma once

#include "core/CommandListener.h"

namespace goods {

class TGoodsForm;

// The catalogue window's command listener: other windows ask it for the selected articles and
// sections, the goods movement panel and the goods list printout.
class TGoodsFormCommandListener : public Mediator::TCommandListener {
public:
    explicit TGoodsFormCommandListener(TGoodsForm* form);
    void Execute(Mediator::TCustomCommand& command) override;
};

}  // namespace goods
