#pragma once

#include "core/Listener.h"

class QObject;

namespace goods {

class TGoodsForm;

// The catalogue window's broker listener: the stocktaking lists of all goods (41) and of the
// selected goods (42).
class TGoodsGUIListnr : public Broker::TCustomListener {
public:
    TGoodsGUIListnr() = default;
    // Takes the catalogue window; any other window is refused.
    void SetForm(QObject* form);
    TGoodsForm* Form() const { return form_; }

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;

private:
    TGoodsForm* form_ = nullptr;
};

}  // namespace goods
