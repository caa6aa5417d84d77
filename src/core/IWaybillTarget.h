#pragma once

#include <QList>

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
