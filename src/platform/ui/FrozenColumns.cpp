/*
 * A QTableView laid over the grid's left edge that shares the grid's model and selection model and
 * shows only the first count_ columns in visual order. follow() copies the grid's column widths,
 * hidden columns, row height, header height and scroll position, then places and raises the view.
 * It must run again after any of these change in the grid, or after setCount. The two vertical
 * scroll bars drive each other. Mouse presses become signals or go to the base class, with focus
 * handed back to the grid.
 */
#include "platform/ui/FrozenColumns.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "platform/ui/FilterHeader.h"

namespace ui {

FrozenColumns::FrozenColumns(QTableView* grid) : QTableView(grid), grid_(grid) {
    setObjectName(QStringLiteral("fixedColumns"));
    header_ = new FilterHeader(this);
    header_->setObjectName(QStringLiteral("fixedTitles"));
    setHorizontalHeader(header_);
    setModel(grid->model());
    // setModel replaces the selection model, so the grid's one is set afterwards; both views then
    // select the same rows.
    setSelectionModel(grid->selectionModel());
    header_->setSectionsMovable(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setMinimumSectionSize(grid->horizontalHeader()->minimumSectionSize());
    header_->setContextMenuPolicy(Qt::CustomContextMenu);

    setFocusPolicy(Qt::NoFocus);  // keys go to the grid
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(grid->verticalScrollMode());
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setEditTriggers(QAbstractItemView::NoEditTriggers);  // the fixed columns are read-only
    setAlternatingRowColors(grid->alternatingRowColors());
    setPalette(grid->palette());
    setWordWrap(false);
    setDragEnabled(grid->dragEnabled());
    setDragDropMode(grid->dragDropMode());
    setShowGrid(grid->showGrid());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // One vertical position for both views.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // setValue with an unchanged value emits nothing, so the two-way link does not loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
}

int FrozenColumns::frozenWidth() const {
    const QHeaderView* h = grid_->horizontalHeader();
    int w = 0;
    // Walks visual positions 0 to count_-1 of the grid's header. With count_ 2, an 80-pixel first
    // column and a hidden second, the width is 80.
    for (int v = 0; v < count_ && v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c)) w += h->sectionSize(c);
    }
    return w;
}

void FrozenColumns::follow() {
    const QHeaderView* h = grid_->horizontalHeader();
    // Setting the row height walks every row: only when it changed.
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    if (verticalHeader()->defaultSectionSize() != rowHeight)
        verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int c = 0; c < h->count(); ++c) {
        // Columns beyond the fixed ones, or hidden in the grid, are hidden here; widths are set
        // only when they differ.
        const bool shown = h->visualIndex(c) < count_ && !h->isSectionHidden(c);
        setColumnHidden(c, !shown);
        if (shown && columnWidth(c) != h->sectionSize(c)) setColumnWidth(c, h->sectionSize(c));
    }
    const int w = frozenWidth();
    // With zero width the view is hidden rather than left as an empty strip.
    setVisible(w > 0);
    header_->setFixedHeight(h->height());
    // Starts at the viewport's left edge and spans the grid's header plus viewport height,
    // covering the titles and rows of the fixed columns.
    setGeometry(grid_->viewport()->x(), h->y(), w, h->height() + grid_->viewport()->height());
    verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
    // Raised above the grid's viewport and header, which are its siblings.
    raise();
}

void FrozenColumns::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    // Right clicks only emit the signal, with an index that may be invalid, and skip the base
    // class so the selection does not move.
    if (e->button() == Qt::RightButton) {
        emit rowRightClicked(idx, e->globalPosition().toPoint());
        e->accept();
        return;
    }
    // The view takes no focus itself, so the grid gets it before the base class moves the
    // selection.
    grid_->setFocus();
    QTableView::mousePressEvent(e);
    // Emitted after the base class has handled the press, and only for left clicks on a cell.
    if (e->button() == Qt::LeftButton && idx.isValid()) emit cellClicked(idx, e->modifiers());
}

void FrozenColumns::startDrag(Qt::DropActions) {
    // No drag starts from this view; the request is passed on and the supported actions are
    // ignored.
    emit dragRequested();
}

void FrozenColumns::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();  // the current row is drawn across the whole row
}

}  // namespace ui
