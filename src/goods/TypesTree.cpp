/*
 * Shows a TSectionTree as a multi-selection tree widget and turns user actions into signals rather
 * than changing section data itself. showSections rebuilds every item and keeps the expanded
 * nodes. items_ maps each idtype to its item for itemFor and idOf. While rebuilding_ is set,
 * selection changes made by the code raise no signal, so a rebuild or a selectSection call ends
 * with at most one sectionsChanged. A drop is checked by payload, source and target, then
 * announced one event-loop turn later through sectionDropped or goodsDropped.
 */
#include "goods/TypesTree.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <unordered_set>

#include "core/GoodsMime.h"

namespace goods {

namespace {
// The item data role that holds a node's idtype; idOf reads it back and gives 0 for a null item.
constexpr int kIdRole = Qt::UserRole + 1;

// A closed-folder icon, with the open-folder pixmap shown while the node is selected.
QIcon folderIcon() {
    QIcon icon = qApp->style()->standardIcon(QStyle::SP_DirClosedIcon);
    icon.addPixmap(qApp->style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    return icon;
}

QIcon leafIcon() {
    QIcon icon = qApp->style()->standardIcon(QStyle::SP_FileIcon);
    icon.addPixmap(qApp->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16),
                   QIcon::Selected);
    return icon;
}
}  // namespace

TTypesTree::TTypesTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("TypesTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAutoScroll(true);
    setAutoScrollMargin(20);
    setUniformRowHeights(true);
    setAnimated(true);
    setToolTip(QStringLiteral("Чтобы выбрать одновременно несколько типов, нажмите и удерживайте CTRL"));
    // Changes made inside a rebuilding_ block are skipped here, because their callers update the
    // order and emit the signal themselves, so no change is reported twice.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (rebuilding_) return;
        trackSelection();
        emit sectionsChanged();
    });
}

// Works recursively: it creates the item for idtype under parent, or at top level, then its
// children, and registers each item in items_.
void TTypesTree::addItems(const TSectionTree& tree, int idtype, QTreeWidgetItem* parent) {
    const TSectionTree::Node* n = tree.node(idtype);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, n->name);
    item->setData(0, kIdRole, idtype);
    // An image index of 2 from the tree gets the leaf icon; any other index gets the folder icon.
    item->setIcon(0, tree.imageIndex(idtype) == 2 ? leafIcon() : folderIcon());
    items_[idtype] = item;
    for (int c : n->children) addItems(tree, c, item);
}

void TTypesTree::showSections(const TSectionTree& tree, int selectId) {
    // Expanded ids are collected before clear() deletes the items; ids that are gone from the new
    // tree are skipped on restore.
    std::unordered_set<int> expanded;
    for (const auto& [id, item] : items_)
        if (item->isExpanded()) expanded.insert(id);
    rebuilding_ = true;
    setUpdatesEnabled(false);
    clear();
    items_.clear();
    selectionOrder_.clear();
    for (int r : tree.roots()) addItems(tree, r, nullptr);
    for (int id : expanded)
        if (auto* it = itemFor(id)) it->setExpanded(true);
    setUpdatesEnabled(true);
    rebuilding_ = false;
    // Falls back to kAllGoodsId when selectId is not in the new tree; selectSection then emits the
    // rebuild's only sectionsChanged, or nothing if that node is missing too.
    selectSection(itemFor(selectId) ? selectId : TSectionTree::kAllGoodsId);
}

QTreeWidgetItem* TTypesTree::itemFor(int idtype) const {
    auto it = items_.find(idtype);
    return it == items_.end() ? nullptr : it->second;
}

int TTypesTree::idOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kIdRole).toInt() : 0;
}

void TTypesTree::selectSection(int idtype) {
    QTreeWidgetItem* item = itemFor(idtype);
    if (!item) return;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    // The flag keeps clearSelection and setCurrentItem from reporting an empty in-between
    // selection; trackSelection and the signal follow once the new selection stands.
    rebuilding_ = true;
    clearSelection();
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    rebuilding_ = false;
    scrollToItem(item);
    trackSelection();
    emit sectionsChanged();
}

// When the current item is not selected, falls back to the last entry of selectedItems.
int TTypesTree::selectedSectionId() const {
    QTreeWidgetItem* cur = currentItem();
    if (cur && cur->isSelected()) return idOf(cur);
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? 0 : idOf(sel.last());
}

// Keeps the earlier order of ids that are still selected and appends newly selected ids in
// selectedItems order: with order [5, 7] and selection {7, 9}, the result is [7, 9].
void TTypesTree::trackSelection() {
    QList<int> now;
    for (QTreeWidgetItem* it : selectedItems()) now << idOf(it);
    QList<int> order;
    for (int id : selectionOrder_)
        if (now.contains(id)) order << id;
    for (int id : now)
        if (!order.contains(id)) order << id;
    selectionOrder_ = order;
}

// supportedActions is ignored; only the single section from selectedSectionId is dragged, and an
// id of 0 or below starts no drag.
void TTypesTree::startDrag(Qt::DropActions) {
    // The tree changes only through the catalogue, never by Qt moving items itself.
    const int id = selectedSectionId();
    if (id <= 0) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(GoodsMime::sectionData(id));
    if (QTreeWidgetItem* it = itemFor(id)) drag->setPixmap(it->icon(0).pixmap(16));
    drag->exec(Qt::CopyAction);
}

// Section payloads are accepted only from this tree and article payloads only from the grid given
// to setGoodsSource; while no grid is set, a goods payload never matches.
bool TTypesTree::isOwnPayload(const QMimeData* m, const QObject* source) const {
    if (m->hasFormat(GoodsMime::sectionType())) return source == this;
    return m->hasFormat(GoodsMime::goodsType()) && source && source == goodsSource_;
}

bool TTypesTree::acceptsDrop(const QPoint& pos, const QMimeData* m, const QObject* source) const {
    if (!isOwnPayload(m, source)) return false;
    const int target = idOf(itemAt(pos));
    return target != 0 && target != TSectionTree::kAllGoodsId;
}

TTypesTree::DropPlace TTypesTree::dropPlaceAt(const QPoint& pos) const {
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) return {};
    // The point is on the indent when it lies left of the item's visual rectangle; an empty area
    // returns target 0 with onIndent false.
    return {idOf(item), pos.x() < visualItemRect(item).left()};
}

// Only the payload is checked on entry; whether the point is a valid target is decided in
// dragMoveEvent as the cursor moves.
void TTypesTree::dragEnterEvent(QDragEnterEvent* e) {
    if (isOwnPayload(e->mimeData(), e->source())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TTypesTree::dragMoveEvent(QDragMoveEvent* e) {
    QTreeWidget::dragMoveEvent(e);  // auto-scroll near the edges
    const QPoint pos = e->position().toPoint();
    // A collapsed branch under the cursor opens, so its children can be reached during the same
    // drag.
    if (QTreeWidgetItem* it = itemAt(pos); it && it->childCount() > 0 && !it->isExpanded())
        it->setExpanded(true);
    if (acceptsDrop(pos, e->mimeData(), e->source())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TTypesTree::dropEvent(QDropEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (!acceptsDrop(pos, e->mimeData(), e->source())) {
        e->ignore();
        return;
    }
    const DropPlace place = dropPlaceAt(pos);
    const int target = place.target;
    e->setDropAction(Qt::CopyAction);
    e->accept();
    const QMimeData* m = e->mimeData();
    if (m->hasFormat(GoodsMime::sectionType())) {
        const bool onIndent = place.onIndent;
        const int dragged = GoodsMime::sectionId(m);
        // The signal is deferred one event-loop turn so that its handlers, which may rebuild the
        // tree through showSections, run after the drop event has returned; the lambda holds only
        // copied values.
        QTimer::singleShot(
            0, this, [this, dragged, target, onIndent] { emit sectionDropped(dragged, target, onIndent); });
    } else {
        const QList<qint64> ids = GoodsMime::goodsIds(m);
        QTimer::singleShot(0, this, [this, ids, target] { emit goodsDropped(ids, target); });
    }
}

void TTypesTree::mousePressEvent(QMouseEvent* e) {
    // A right click selects just the item under the cursor and is consumed, so it never starts a
    // drag or extends the selection; on empty space it does nothing.
    if (e->button() == Qt::RightButton) {
        if (QTreeWidgetItem* it = itemAt(e->position().toPoint())) selectSection(idOf(it));
        e->accept();
        return;
    }
    QTreeWidget::mousePressEvent(e);
}

void TTypesTree::keyPressEvent(QKeyEvent* e) {
    // Enter toggles a branch open or closed; on a leaf the key is still consumed and nothing
    // happens.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (QTreeWidgetItem* it = currentItem(); it && it->childCount() > 0)
            it->setExpanded(!it->isExpanded());
        e->accept();
        return;
    }
    // A plain Right arrow hands focus to the goods grid instead of expanding the node; with any
    // modifier the key gets the default handling.
    if (e->key() == Qt::Key_Right && e->modifiers() == Qt::NoModifier) {
        emit gridFocusRequested();
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

}  // namespace goods
