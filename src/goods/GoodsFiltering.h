#pragma once

#include "shared/grid/FiltData.h"

// Filtering of the goods catalogue: the code column sorts by the article number, and every
// filtered column but the name is sorted by name within equal values.
class TGoodsFiltering : public TFiltData {
public:
    // The field the catalogue sorts a column by: the code "ID" is the number idgoods shown as text,
    // so it sorts by idgoods (2 before 10); the others by themselves.
    static QString SortField(const QString& fieldName);

protected:
    QString SortFieldFor(const QString& fieldName) const override;
    QString SecondarySortFor(const QString& fieldName) const override;
};
