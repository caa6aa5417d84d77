#pragma once

#include <QStringList>

#include "platform/ui/DataGrid.h"
#include "shared/grid/IFiltData.h"
#include "shared/grid/IGridGlobMenu.h"
#include "shared/grid/IGridSorting.h"

// The program's data grid, which every window uses: the platform grid (filter row, footer, title
// sorting, fixed columns, fitted widths, keys; see ui::DataGrid::Options) with the program's pieces
// plugged in: every typed filter entry is cleaned by its column's field type before it is stored; a
// filtering object turns the filter row into the filter expression and sort order of the dataset; a
// sorting object decides what a title click does; a column menu object offers the columns and keeps
// the user's choice; and the column layout (order, widths, visibility) can be stored per grid.
class TDBGridEh : public ui::DataGrid {
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget* parent = nullptr);

    // Stores the filtering object; switches the filter row on and applies the entries through it.
    void SetFiltering(const IFiltDataPtr& filtering);
    const IFiltDataPtr& Filtering() const { return filtering_; }
    // Stores the sorting object and hands it this grid.
    void SetSorting(const IGridSortingPtr& sorting);
    const IGridSortingPtr& Sorting() const { return sorting_; }
    // Stores the column menu object and hands it this grid.
    void SetColumnMenu(const IGridGlobMenuPtr& menu);
    const IGridGlobMenuPtr& ColumnMenu() const { return menu_; }

    // Builds the filter expression and sort order from the entries and filters the dataset (a row
    // being edited is cancelled first); a filter the dataset refuses is dropped and raises
    // EMyDBGridEhInvalidFilter.
    void ApplyColumnFilters();
    // Clears every entry and sort marker and the sort order.
    void ResetColumnFilters();
    // The typed entry of a column cleaned by the column's field type.
    QString StoreFilterEntry(int column, const QString& typed) const;
    // Trims the drop-down list of a filter cell: no "all", "empty", "not empty" or custom-dialog
    // entries, and at most four entries.
    static void FillFilterList(QStringList& items);
    // The entries FillFilterList removes.
    static QStringList SpecialFilterListItems();

    // The column layout kept as "Columns" under the grid's name: field -> "width;shown", in the
    // columns' order.
    void SaveColumnLayout() const;
    // Puts the stored layout back; false when none was stored.
    bool RestoreColumnLayout();
    static QString layoutValueName() { return QStringLiteral("Columns"); }

private:
    IFiltDataPtr filtering_;
    IGridSortingPtr sorting_;
    IGridGlobMenuPtr menu_;
};
