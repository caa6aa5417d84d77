#include "goods/GoodsSorting.h"

#include "goods/GoodsFiltering.h"
#include "shared/grid/DBGridEh.h"

void TGoodsSorting::AttachGrid(TDBGridEh* grid) {
    TGridSorting::AttachGrid(grid);
    grid_ = grid;
    if (!grid) return;
    // The markers are turned into the sort order here, not by the grid itself.
    grid->setSortLocal(false);
    grid->sortFieldFor = &TGoodsFiltering::SortField;
    grid->onSortMarkingChanged = [this](ui::DataGrid&) { SortGoods(); };
}

void TGoodsSorting::SortGoods() {
    if (grid_) grid_->applySortMarkers();
}
