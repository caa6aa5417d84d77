/*
 * Turns on clickable titles, single and multi-column sort markers, and local sorting.
 */
#include "shared/grid/GridSorting.h"

#include "shared/grid/DBGridEh.h"

void TGridSorting::AttachGrid(TDBGridEh* grid) {
    if (!grid) return;
    grid->setAutoSortMarking(true);
    grid->setMultiSortMarking(true);
    grid->setSortLocal(true);
    grid->horizontalHeader()->setSectionsClickable(true);
}
