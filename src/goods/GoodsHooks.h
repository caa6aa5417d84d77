#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace goods {

class TGoodsForm;

// What the catalogue offers a waybill window that is open: Enter in the goods grid adds the current
// or selected articles to it. The waybill module installs one while its window exists.
class IWaybillTarget {
public:
    virtual ~IWaybillTarget() = default;
    virtual bool isOpen() const = 0;
    virtual int kind() const = 0;  // Kind.idk of the current waybill
    virtual int idow() const = 0;  // its stock place: 1 shop, 2 warehouse
    virtual void AddGoods(const QList<qint64>& idgoods) = 0;
};

// Seams through which modules that come later plug their work into the catalogue window, without
// the catalogue knowing their windows.
struct TGoodsHooks {
    // The waybill window while it is open; null otherwise.
    IWaybillTarget* waybill = nullptr;
    // Order planning: computes the order for the number of weeks before the order view shows.
    std::function<void(TGoodsForm&, int weeks)> computeOrder;
    // The goods movements frame for the panel at the bottom of the catalogue.
    std::function<QWidget*(TGoodsForm&, QWidget* parent)> createGoodsMovementsFrame;

    static TGoodsHooks& instance();
};

}  // namespace goods
