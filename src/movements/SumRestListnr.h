#pragma once

#include <QColor>
#include <memory>

#include "core/DataIntf.h"
#include "core/Listener.h"

class TDBGridEh;

namespace movements {

// Binds the stock-sum history's grid to its provider and draws the jumps in the highlight style
// (yellow background, black text). Registered with the broker while it exists; it answers no command.
class TSumRestListnr : public Broker::TCustomListener {
public:
    explicit TSumRestListnr(IDataProvPtr provider);

    const IDataProvPtr& Provider() const { return provider_; }
    // The grid shows the provider's rows; rows whose difference is a jump take the highlight style.
    void Bind(TDBGridEh& grid);

    QColor HighlightBackground = Qt::yellow;
    QColor HighlightText = Qt::black;

private:
    IDataProvPtr provider_;
};

}  // namespace movements
