// The data grid's rows: the cursor, the row selection, check marks, keys, the mouse and the
// incremental search.

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FrozenColumns.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/RowSelection.h"

namespace ui {

// ---------------------------------------------------------------- cursor

void DataGrid::followDatasetRow(int row) {
    if (syncing_ || row < 0 || row >= model_->rowCount()) return;
    int column = currentIndex().column();
    if (column < 0 || isColumnHidden(column)) column = homeColumn();
    if (column < 0 || column >= model_->columnCount()) return;
    const QModelIndex idx = model_->index(row, column);
    if (idx == currentIndex()) return;
    syncing_ = true;
    const bool keepSelection = options_.movesSelectNothing || selectionModel()->selectedRows().size() > 1;
    selectionModel()->setCurrentIndex(
        idx, keepSelection ? QItemSelectionModel::NoUpdate
                           : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
    syncing_ = false;
}

void DataGrid::postPendingRow() {
    data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing()) return;
    guarded([ds] { ds->checkBrowseMode(); },
            [&] {
                if (options_.dropRefusedRow && ds->isEditing()) ds->cancel();
            });
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (options_.highlightCurrentRow) viewport()->update();
    data::Dataset* ds = dataset();
    if (syncing_ || !ds || !ds->isActive() || !current.isValid() || current.row() == ds->currentRow()) return;
    if (options_.dropRefusedRow && previous.isValid() && previous.row() != current.row()) postPendingRow();
    guarded([&] { ds->moveTo(current.row()); });
    if (ds->currentRow() != current.row()) {
        // The dataset stayed where it was (a refused post): so does the grid.
        syncing_ = true;
        selectionModel()->setCurrentIndex(
            model_->index(ds->currentRow(), current.column()),
            options_.movesSelectNothing ? QItemSelectionModel::NoUpdate
                                        : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    }
}

// ---------------------------------------------------------------- row selection

QList<int> DataGrid::selectedRowNumbers() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<data::Bookmark> DataGrid::selectedBookmarks() const {
    QList<data::Bookmark> out;
    if (data::Dataset* ds = dataset())
        for (int row : selectedRowNumbers()) out << ds->bookmarkAt(row);
    return out;
}

std::vector<int> DataGrid::selectedRowsInOrder() const {
    return rows_->rowsInOrder();
}

std::vector<int> DataGrid::selectedRowsOrCurrent() {
    return rows_->rowsOrCurrent();
}

void DataGrid::clearRowSelection() {
    rows_->clear();
}

void DataGrid::selectRowNumber(int row, bool add) {
    rows_->selectRow(row, add);
}

void DataGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    emit rowSelectionChanged();
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // Moving the current row by keys, by a search or by the program selects nothing; Shift with
    // the arrows and the mouse select rows.
    if (options_.movesSelectNothing) {
        if (!event) return QItemSelectionModel::NoUpdate;
        if (event->type() == QEvent::KeyPress &&
            !(static_cast<const QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier))
            return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

// ---------------------------------------------------------------- check marks and the mouse

void DataGrid::toggleCheckMark(int row, int column) {
    data::Dataset* ds = dataset();
    data::Field* f = model_->fieldAt(column);
    if (!ds || !f || !ds->isActive() || isReadOnly() || row < 0 || row >= ds->recordCount() ||
        ds->isPendingInsertRow(row))
        return;
    guarded(
        [&] {
            postPendingRow();
            ds->moveTo(row);
            ds->edit();
            f->setValue(!f->asBoolean());
            ds->post();
        },
        [ds] {
            if (ds->isEditing()) ds->cancel();
        });
}

void DataGrid::cellClicked(const QModelIndex& index, Qt::KeyboardModifiers modifiers) {
    if (index.isValid() && model_->columnSpec(index.column()).kind == data::GridColumn::Kind::CheckMark &&
        !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        toggleCheckMark(index.row(), index.column());
}

void DataGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        rowRightClicked(idx, e->globalPosition().toPoint());
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) cellClicked(idx, e->modifiers());
}

void DataGrid::rowRightClicked(const QModelIndex& index, const QPoint& globalPos) {
    if (index.isValid()) {
        setCurrentIndex(index);
        selectRowNumber(index.row(), true);
    }
    if (popupProvider_)
        if (QMenu* m = popupProvider_()) m->popup(globalPos);
}

// ---------------------------------------------------------------- editing

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A check mark is turned over by a click, never typed.
    if (trigger != QAbstractItemView::NoEditTriggers && trigger != QAbstractItemView::CurrentChanged &&
        model_->columnSpec(index.column()).kind == data::GridColumn::Kind::CheckMark)
        return false;
    // Typing into a cell edits its row: the dataset is asked first, so a row it refuses to edit
    // takes no keys.
    if (trigger == QAbstractItemView::AnyKeyPressed && takesTyping(index)) {
        data::Dataset* ds = dataset();
        const bool editing = guarded([&] {
            if (index.row() != ds->currentRow()) ds->moveTo(index.row());
            if (!ds->isEditing() && !ds->isEmpty()) ds->edit();
        });
        if (!editing) return false;
    }
    return QTableView::edit(index, trigger, event);
}

bool DataGrid::takesTyping(const QModelIndex& index) const {
    return index.isValid() && dataset() && dataset()->isActive() &&
           (editTriggers() & QAbstractItemView::AnyKeyPressed) &&
           (model_->flags(index) & Qt::ItemIsEditable) && state() != QAbstractItemView::EditingState;
}

void DataGrid::editCurrentCell(QEvent* event) {
    data::Dataset* ds = dataset();
    if (!currentIndex().isValid() || !ds) return;
    if (!ds->isEditing() && !ds->isEmpty()) ds->edit();
    QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, event);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool refused = editRefused_;
    editRefused_ = false;
    QTableView::closeEditor(editor, hint);
    // Enter in a cell editor stores the value and moves on to the next cell.
    if (options_.enterMovesToNextCell && hint == QAbstractItemDelegate::SubmitModelCache && !refused)
        moveToNextCell();
}

void DataGrid::moveToNextCell() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return;
    for (int v = header_->visualIndex(cur.column()) + 1; v < header_->count(); ++v) {
        const int c = header_->logicalIndex(v);
        if (!isColumnHidden(c)) {
            setCurrentIndex(model_->index(cur.row(), c));
            return;
        }
    }
    // After the last column a new row is stored; any other row goes on to the home column of the next.
    data::Dataset* ds = dataset();
    if (ds && ds->state() == data::DatasetState::Insert) {
        postPendingRow();
        return;
    }
    if (cur.row() + 1 < model_->rowCount()) setCurrentIndex(model_->index(cur.row() + 1, homeColumn()));
}

// ---------------------------------------------------------------- keys and search

void DataGrid::keyPressEvent(QKeyEvent* e) {
    data::Dataset* ds = dataset();
    if (state() == QAbstractItemView::EditingState || !ds) {
        QTableView::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    const auto mods = e->modifiers();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool handled = true;
    bool dropsSelection = options_.movesSelectNothing;
    guarded([&] {
        if (key == Qt::Key_Escape) {
            searchText_.clear();
            if (ds->isEditing()) ds->cancel();
            dropsSelection = true;
        } else if (enter && options_.enterMovesToNextCell && ds->isActive()) {
            // Enter stores a new row, or moves on to the next cell.
            if (ds->state() == data::DatasetState::Insert)
                postPendingRow();
            else
                moveToNextCell();
        } else if (key == Qt::Key_F2 && !isReadOnly()) {
            editCurrentCell(e);
        } else if (key == Qt::Key_Delete && (mods & Qt::ControlModifier)) {
            if (!isReadOnly() && ds->isActive() && !ds->isEmpty() &&
                (options_.deleteConfirmation.isEmpty() || confirm(options_.deleteConfirmation)))
                ds->deleteRecord();
        } else if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
            dropsSelection = false;
            if (!isReadOnly() && ds->isActive()) {
                postPendingRow();
                ds->insert();
                setCurrentIndex(model_->index(std::max(0, ds->currentRow()), homeColumn()));
                editCurrentCell(e);
            }
        } else {
            handled = false;
        }
    });

    if (handled) {
        e->accept();
        if (dropsSelection) clearRowSelection();
        return;
    }
    // Any other key drops the row selection before it acts, so Shift with the arrows selects
    // afresh from the current row.
    const bool modifierOnly =
        key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    if (options_.movesSelectNothing && !modifierOnly) clearRowSelection();
    if (incrementalSearch_ && !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
        !takesTyping(currentIndex())) {
        if (key == Qt::Key_Backspace && !searchText_.isEmpty()) {
            const QString shorter = searchText_.chopped(1);
            searchText_.clear();
            if (!shorter.isEmpty()) searchFor(shorter);
            e->accept();
            return;
        }
        const QString t = e->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !(t == QStringLiteral(" ") && searchText_.isEmpty())) {
            searchFor(t);
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::keyboardSearch(const QString& search) {
    if (incrementalSearch_) searchFor(search);
}

// The typed text (after what was typed before within the pause) is looked up at the start of the
// current column's texts: a fresh search from the first row, a longer one from the current row on.
void DataGrid::searchFor(const QString& text) {
    data::Dataset* ds = dataset();
    data::Field* f = currentField();
    if (!ds || !ds->isActive() || !f || ds->isEmpty()) return;
    const QString wanted = searchText_ + text;
    const int n = ds->recordCount();
    const int start = searchText_.isEmpty() ? 0 : std::max(0, ds->currentRow());
    const int fi = f->index();
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
        const int row = (start + i) % n;
        if (ds->displayTextAt(row, fi).trimmed().startsWith(wanted, Qt::CaseInsensitive)) found = row;
    }
    searchTimer_->start();
    if (found < 0) return;  // the key is refused: the text stays as it was
    searchText_ = wanted;
    showFailure([&] { ds->moveTo(found); });
}

}  // namespace ui
