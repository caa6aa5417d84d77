/*
 * Sets a grid up for local multi-column sorting by header clicks, with sort marks; a null grid is
 * ignored.
 */
#include "grid/GridSorting.h"

#include "grid/DBGridEh.h"

void TGridSorting::AttachGrid(TDBGridEh* grid) {
    if (!grid) return;
    grid->setAutoSortMarking(true);
    grid->setMultiSortMarking(true);
    grid->setSortLocal(true);
    grid->horizontalHeader()->setSectionsClickable(true);
}
