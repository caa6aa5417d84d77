#pragma once

#include <memory>

class TDBGridEh;

// The sorting strategy of a grid: what a click on a column title does.
class IGridSorting {
public:
    virtual ~IGridSorting() = default;
    virtual void AttachGrid(TDBGridEh* grid) = 0;
};

using IGridSortingPtr = std::shared_ptr<IGridSorting>;
