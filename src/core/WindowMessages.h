#pragma once

#include <QEvent>

// Messages between working windows, posted as events of these types to the window they address.

// The catalogue reopens its goods list (a waybill created an article, or posting moved stock).
inline QEvent::Type ReopenGoodsMessage() {
    return QEvent::Type(QEvent::User + 0x400);
}
// The catalogue stored a change: the main data module's goods list is reopened.
inline QEvent::Type GoodsChangedMessage() {
    return QEvent::Type(QEvent::User + 0x402);
}
