#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace goods {

class TGoodsForm;

// Seams through which modules that come later plug their work into the catalogue window, without
// the catalogue knowing their windows. The open waybill is in the core's TModuleSeams.
struct TGoodsHooks {
    // Order planning: computes the order for the number of weeks before the order view shows.
    std::function<void(TGoodsForm&, int weeks)> computeOrder;
    // The goods movements frame for the panel at the bottom of the catalogue.
    std::function<QWidget*(TGoodsForm&, QWidget* parent)> createGoodsMovementsFrame;

    static TGoodsHooks& instance();
};

}  // namespace goods
