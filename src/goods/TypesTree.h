#pragma once

#include <QList>
#include <QTreeWidget>
#include <unordered_map>

#include "goods/SectionTree.h"

namespace goods {

// The catalogue's section tree: several sections selectable with Ctrl, sorted names, sections and
// articles dropped onto a section. Shows a TSectionTree; changes of the sections are made there
// and shown again with showSections().
class TTypesTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTypesTree(QWidget* parent = nullptr);

    // Shows the tree, keeping the expanded nodes, and selects `selectId` (" Все товары" when absent).
    void showSections(const TSectionTree& tree, int selectId);
    // The idtype of the selected node (the current one when several are selected); 0 without one.
    int selectedSectionId() const;
    // The selected nodes in the order in which the user selected them.
    QList<int> selectionOrder() const { return selectionOrder_; }
    void selectSection(int idtype);
    QTreeWidgetItem* itemFor(int idtype) const;
    int idOf(const QTreeWidgetItem* item) const;
    // The goods grid whose articles may be dropped here; sections come only from the tree itself.
    void setGoodsSource(const QObject* grid) { goodsSource_ = grid; }
    // Whether a drag of this payload from this source may be dropped at the point of the viewport.
    bool acceptsDrop(const QPoint& pos, const QMimeData* m, const QObject* source) const;
    // The node under a point of the viewport and whether the point lies on its indent (left of its
    // icon and label), where a dropped section goes beside the node instead of under it.
    struct DropPlace {
        int target = 0;
        bool onIndent = false;
    };
    DropPlace dropPlaceAt(const QPoint& pos) const;

signals:
    // The selection of sections changed (also by showSections()).
    void sectionsChanged();
    void sectionDropped(int idtype, int target, bool asSibling);
    void goodsDropped(const QList<qint64>& idgoods, int target);
    // Right arrow: the user wants to go on in the goods grid.
    void gridFocusRequested();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void addItems(const TSectionTree& tree, int idtype, QTreeWidgetItem* parent);
    void trackSelection();
    bool isOwnPayload(const QMimeData* m, const QObject* source) const;

    std::unordered_map<int, QTreeWidgetItem*> items_;
    QList<int> selectionOrder_;
    const QObject* goodsSource_ = nullptr;
    bool rebuilding_ = false;
};

}  // namespace goods
