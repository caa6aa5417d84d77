#pragma once

#include "shared/grid/GridGlobMenu.h"

// The column menu of the goods catalogue: the check mark, name and order columns always stay.
class TGoodsGridGlobMenu : public TGridGlobMenu {
protected:
    bool IsMenuColumn(const QString& fieldName) const override;
};
