#pragma once

#include <QStringList>

#include "shared/grid/IFiltData.h"
#include "shared/grid/IGridSorting.h"
#include "platform/ui/TDBGridEh.h"

// The program's data grid: the platform grid with two pluggable strategies, a filtering object
// that turns the filter row into a filter expression and sort order of the dataset, and a sorting
// object for title clicks. Every typed filter entry is cleaned by its column's field type before
// it is stored, with or without a filtering object.
class TDBGridEh : public ui::TDBGridEh {
    Q_OBJECT
public:
    explicit TDBGridEh(QWidget* parent = nullptr);

    // Stores the filtering object; switches the filter row on and applies the entries through it.
    void SetFiltering(const IFiltDataPtr& filtering);
    const IFiltDataPtr& Filtering() const { return filtering_; }
    // Stores the sorting object and hands it this grid.
    void SetSorting(const IGridSortingPtr& sorting);
    const IGridSortingPtr& Sorting() const { return sorting_; }

    // Builds the filter expression and sort order from the entries and filters the dataset; a
    // filter the dataset refuses is dropped and raises EMyDBGridEhInvalidFilter.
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

private:
    IFiltDataPtr filtering_;
    IGridSortingPtr sorting_;
};
