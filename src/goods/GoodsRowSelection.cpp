/*
 * Keeps the goods grid's selected rows in the order the user picked them, storing dataset
 * bookmarks instead of row numbers so that re-sorting does not reorder them. The selection model's
 * selectionChanged signal drives changed(), which appends newly selected bookmarks and drops
 * deselected ones. rowsInOrder maps the stored bookmarks back to current rows and keeps only rows
 * that are still selected. ids and idList go through rowsOrCurrent, which first selects the
 * current row when nothing is selected, and then read one column per row.
 */
#include "goods/GoodsRowSelection.h"

#include <QItemSelectionModel>

#include "goods/GoodsGridModel.h"
#include "platform/data/Dataset.h"

namespace goods {

TGoodsRowSelection::TGoodsRowSelection(QItemSelectionModel* selection, TGoodsGridModel* model,
                                       QObject* parent)
    : QObject(parent), selection_(selection), model_(model) {
    // order_ is kept up to date only through this signal, so rows selected before construction are
    // never recorded.
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TGoodsRowSelection::changed);
}

void TGoodsRowSelection::changed(const QItemSelection& selected, const QItemSelection& deselected) {
    data::Dataset* ds = model_->dataset();
    if (!ds) return;
    // A whole-row selection reports one index per column, so only column 0 is counted; otherwise
    // each bookmark would be handled once per column.
    for (const QModelIndex& i : deselected.indexes())
        if (i.column() == 0) order_.removeAll(ds->bookmarkAt(i.row()));
    for (const QModelIndex& i : selected.indexes())
        if (i.column() == 0 && !order_.contains(ds->bookmarkAt(i.row()))) order_ << ds->bookmarkAt(i.row());
}

std::vector<int> TGoodsRowSelection::rowsInOrder() const {
    std::vector<int> rows;
    data::Dataset* ds = model_->dataset();
    if (!ds) return rows;
    for (qint64 b : order_) {
        // A bookmark whose row is not found (r < 0) or is no longer selected is skipped here, but
        // it stays in order_.
        const int r = ds->rowOfBookmark(b);
        if (r >= 0 && selection_->isRowSelected(r, {})) rows.push_back(r);
    }
    return rows;
}

void TGoodsRowSelection::selectRow(int row, bool add) {
    if (row < 0 || row >= model_->rowCount()) return;
    const auto flags =
        (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    selection_->select(model_->index(row, 0), flags);
}

void TGoodsRowSelection::clear() {
    selection_->clearSelection();
    // Cleared directly because changed() does nothing while the model has no dataset.
    order_.clear();
}

std::vector<int> TGoodsRowSelection::rowsOrCurrent() {
    data::Dataset* ds = model_->dataset();
    if (!ds || !ds->isActive() || ds->isEmpty()) return {};
    // selectRow reaches changed() through the direct signal connection before the second
    // rowsInOrder call. For example, with nothing selected and current row 3, row 3 becomes
    // selected and {3} is returned.
    if (rowsInOrder().empty() && ds->currentRow() >= 0) selectRow(ds->currentRow(), false);
    return rowsInOrder();
}

QList<qint64> TGoodsRowSelection::ids() {
    QList<qint64> ids;
    const std::vector<int> rows = rowsOrCurrent();
    if (rows.empty()) return ids;
    data::Dataset* ds = model_->dataset();
    const int idx = ds->field(QStringLiteral("idgoods")).index();
    for (int r : rows) {
        const qint64 id = ds->valueAt(r, idx).toLongLong();
        // A row whose idgoods is null or not positive converts to 0 or less and is left out.
        if (id > 0) ids << id;
    }
    return ids;
}

QString TGoodsRowSelection::idList() {
    QString list;
    const std::vector<int> rows = rowsOrCurrent();
    if (rows.empty()) return list;
    data::Dataset* ds = model_->dataset();
    const int idx = ds->field(QStringLiteral("ID")).index();
    // Every value is followed by a comma, so the list always ends with one.
    for (int r : rows) list += ds->valueAt(r, idx).toString() + QLatin1Char(',');
    return list;
}

}  // namespace goods
