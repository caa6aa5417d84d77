#pragma once

#include "shared/grid/FiltData.h"

// Filtering of the goods catalogue: the code column sorts by the article number, and every
// filtered column but the name is sorted by name within equal values.
class TGoodsFiltering : public TFiltData {
protected:
    QString SortFieldFor(const QString& fieldName) const override;
    QString SecondarySortFor(const QString& fieldName) const override;
};
