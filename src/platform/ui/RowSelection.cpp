/*
 * The selected records are kept as dataset bookmarks by following the selection model's
 * selectionChanged signal. members_ answers "is it selected", and order_ keeps the order in which
 * records were first selected. rowsInOrder maps the bookmarks back to current row numbers and
 * keeps only those the selection model still reports as selected. forget must run whenever the
 * rows are read again.
 */
#include "platform/ui/RowSelection.h"

#include <QItemSelectionModel>

#include "platform/data/DatasetModel.h"

namespace ui {

RowSelection::RowSelection(QItemSelectionModel* selection, data::DatasetModel* model, QObject* parent)
    : QObject(parent), selection_(selection), model_(model) {
    connect(selection, &QItemSelectionModel::selectionChanged, this, &RowSelection::changed);
}

void RowSelection::changed(const QItemSelection& selected, const QItemSelection& deselected) {
    data::Dataset* ds = model_->dataset();
    if (!ds) return;
    // One pass per change, whatever its size (selecting every row of a long list included).
    bool removed = false;
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom() && row < ds->recordCount(); ++row)
            removed = members_.remove(ds->bookmarkAt(row)) || removed;
    // order_ is filtered once, after all removals, instead of once per row, so deselecting many
    // rows stays one pass.
    if (removed) order_.removeIf([this](data::Bookmark b) { return !members_.contains(b); });
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom() && row < ds->recordCount(); ++row) {
            const data::Bookmark b = ds->bookmarkAt(row);
            // A bookmark that is already a member keeps its first place: selecting it again does
            // not move it to the end.
            if (!members_.contains(b)) {
                members_.insert(b);
                order_ << b;
            }
        }
}

std::vector<int> RowSelection::rowsInOrder() const {
    std::vector<int> rows;
    data::Dataset* ds = model_->dataset();
    if (!ds) return rows;
    for (data::Bookmark b : order_) {
        const int r = ds->rowOfBookmark(b);
        // A negative row means the record is not among the rows now (filtered out, say), so it is
        // left out.
        if (r >= 0 && selection_->isRowSelected(r, {})) rows.push_back(r);
    }
    return rows;
}

void RowSelection::selectRow(int row, bool add) {
    if (row < 0 || row >= model_->rowCount()) return;
    const auto flags =
        (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    selection_->select(model_->index(row, 0), flags);
}

void RowSelection::clear() {
    selection_->clearSelection();
    forget();
}

std::vector<int> RowSelection::rowsOrCurrent() {
    data::Dataset* ds = model_->dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return {};
    // Selecting the current row fires selectionChanged, which adds its bookmark through changed(),
    // so the second rowsInOrder call below returns it.
    if (rowsInOrder().empty() && ds->currentRow() >= 0) selectRow(ds->currentRow(), false);
    return rowsInOrder();
}

}  // namespace ui
