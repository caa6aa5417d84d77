/*
 * A second table view laid over the goods grid's left edge shows the grid's first kCount visual
 * columns. It shares the grid's model and selection model, so rows, current index and selection
 * are one state. The two vertical scroll bars drive each other, and follow copies widths, hidden
 * columns, row height and geometry from the grid. Input stays with the grid: the overlay takes no
 * focus and edits nothing, and it turns right-clicks, check-mark clicks and drags into signals.
 */
#include "goods/GoodsFrozenColumns.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "goods/GoodsFilterHeader.h"
#include "goods/GoodsGridModel.h"

namespace goods {

TGoodsFrozenColumns::TGoodsFrozenColumns(QTableView* grid) : QTableView(grid), grid_(grid) {
    setObjectName(QStringLiteral("GoodsGridFixedColumns"));
    header_ = new TGoodsFilterHeader(this);
    header_->setObjectName(QStringLiteral("GoodsGridFixedTitles"));
    setHorizontalHeader(header_);
    setModel(grid->model());
    // With a shared selection model, a row picked here is selected in the grid too, and the
    // reverse.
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
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setEditTriggers(QAbstractItemView::NoEditTriggers);  // the fixed columns are read-only
    setAlternatingRowColors(grid->alternatingRowColors());
    setPalette(grid->palette());
    setWordWrap(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setShowGrid(grid->showGrid());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // One vertical position for both views.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // The two views are wired both ways. QScrollBar::setValue emits valueChanged only on a real
    // change, so the pair settles instead of looping.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
}

int TGoodsFrozenColumns::frozenWidth() const {
    const QHeaderView* h = grid_->horizontalHeader();
    int w = 0;
    // Walks visual positions, not logical ones, since columns may be moved. If column 4 is dragged
    // to position 0, the width counts columns 4, 0 and 1, not column 2.
    for (int v = 0; v < kCount && v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c)) w += h->sectionSize(c);
    }
    return w;
}

void TGoodsFrozenColumns::follow() {
    const QHeaderView* h = grid_->horizontalHeader();
    verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->defaultSectionSize());
    for (int c = 0; c < h->count(); ++c) {
        // A column shows here only while it sits in one of the grid's first kCount visual places
        // and is not hidden there. A column moved further right disappears from the overlay.
        const bool shown = h->visualIndex(c) < kCount && !h->isSectionHidden(c);
        setColumnHidden(c, !shown);
        if (shown && columnWidth(c) != h->sectionSize(c)) setColumnWidth(c, h->sectionSize(c));
    }
    const int w = frozenWidth();
    setVisible(w > 0);
    header_->setFixedHeight(h->height());
    // Starts at the viewport's left and the header's top, and is as tall as header plus viewport,
    // so anything below the viewport stays uncovered.
    setGeometry(grid_->viewport()->x(), h->y(), w, h->height() + grid_->viewport()->height());
    verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
    // Keeps the overlay above the grid's viewport after the grid repaints or relayouts.
    raise();
}

void TGoodsFrozenColumns::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        // The right-click is reported and consumed before QTableView sees it, so the selection
        // does not change under a pop-up menu.
        emit rowRightClicked(idx, e->globalPosition().toPoint());
        e->accept();
        return;
    }
    grid_->setFocus();
    QTableView::mousePressEvent(e);
    // Only a plain left click on the check column reports a check mark; with Ctrl or Shift the
    // click just changes the selection.
    if (e->button() == Qt::LeftButton && idx.isValid() && idx.column() == TGoodsGridModel::colChk &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        emit checkMarkClicked(idx.row());
}

void TGoodsFrozenColumns::startDrag(Qt::DropActions) {
    // The overlay starts no drag of its own; whoever listens to dragRequested does.
    emit dragRequested();
}

void TGoodsFrozenColumns::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();  // the current row is drawn across the whole row
}

}  // namespace goods
