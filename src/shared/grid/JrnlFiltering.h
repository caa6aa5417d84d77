#pragma once

#include "shared/grid/FiltData.h"

// Filtering of the journal of waybills: the person column sorts by the person number.
class TJrnlFiltering : public TFiltData {
protected:
    QString SortFieldFor(const QString& fieldName) const override;
};
