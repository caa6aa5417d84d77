#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace goods {

class TGoodsForm;

// Seams through which modules that come later plug their work into the catalogue window, without
// the catalogue knowing their windows. What other business modules fill (the open waybill, the goods
// movements frame) is in the core's TModuleSeams.
struct TGoodsHooks {
    // Order planning: computes the order for the number of weeks before the order view shows.
    std::function<void(TGoodsForm&, int weeks)> computeOrder;

    static TGoodsHooks& instance();
};

}  // namespace goods
