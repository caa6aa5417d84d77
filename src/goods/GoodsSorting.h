#pragma once

#include <QPointer>

#include "shared/grid/GridSorting.h"

// Sorting of the goods catalogue: title clicks sort as in every grid, but the code column "ID"
// holds the article number as text, so it is sorted by the number idgoods (2 before 10).
class TGoodsSorting : public TGridSorting {
public:
    void AttachGrid(TDBGridEh* grid) override;
    // Sorts the grid's rows by its markers, the code column by number.
    void SortGoods();

private:
    QPointer<TDBGridEh> grid_;
};
