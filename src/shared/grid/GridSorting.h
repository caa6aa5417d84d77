#pragma once

#include "shared/grid/IGridSorting.h"

// Title clicks mark columns ascending, descending or not at all (with Ctrl further columns are
// added), and the grid sorts its own rows in memory by the markers.
class TGridSorting : public IGridSorting {
public:
    void AttachGrid(TDBGridEh* grid) override;
};
