#include "goods/GoodsSorting.h"

#include "shared/grid/DBGridEh.h"
#include "platform/data/MemTable.h"

void TGoodsSorting::AttachGrid(TDBGridEh* grid) {
    TGridSorting::AttachGrid(grid);
    grid_ = grid;
    if (!grid) return;
    // The markers are turned into the sort order here, not by the grid itself.
    grid->setSortLocal(false);
    grid->onSortMarkingChanged = [this](ui::TDBGridEh&) { SortGoods(); };
}

QString TGoodsSorting::SortTextFor(const TDBGridEh& grid) {
    QStringList parts;
    for (int column : grid.sortMarkedColumns()) {
        QString name = grid.fieldName(column);
        if (name.isEmpty()) continue;
        if (name == QLatin1String("ID")) name = QStringLiteral("idgoods");
        if (grid.sortMarker(column) == ui::SortMarker::Descending) name += QStringLiteral(" DESC");
        parts << name;
    }
    return parts.join(QLatin1Char(','));
}

void TGoodsSorting::SortGoods() {
    if (!grid_) return;
    data::Dataset* ds = grid_->dataset();
    if (!ds || !ds->isActive()) return;
    if (dynamic_cast<data::MemTable*>(ds))
        ds->setSort(SortTextFor(*grid_));
    else
        grid_->applySortMarkers();
}
