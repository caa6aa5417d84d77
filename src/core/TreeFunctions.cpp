/*
 * Reads node numbers kept in kTreeNodeIdRole of column 0, for both QTreeWidget items and model
 * indexes. SubtreeIds gathers a subtree's numbers depth first into a comma list such as "4,7,9".
 * FreeTreeNodeData clears the stored numbers across a whole QTreeWidget.
 */
#include "core/TreeFunctions.h"

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

int TreeNodeId(const QTreeWidgetItem* node) {
    return node ? node->data(0, kTreeNodeIdRole).toInt() : 0;
}

int TreeNodeId(const QModelIndex& node) {
    // An index in any column reads the number from column 0 of its row.
    return node.isValid() ? node.siblingAtColumn(0).data(kTreeNodeIdRole).toInt() : 0;
}

namespace {
void collect(const QTreeWidgetItem* node, QStringList& ids) {
    // A node without a stored number contributes "0" to the list.
    ids << QString::number(TreeNodeId(node));
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), ids);
}

void collect(const QModelIndex& node, QStringList& ids) {
    ids << QString::number(TreeNodeId(node));
    const QAbstractItemModel* model = node.model();
    const QModelIndex first = node.siblingAtColumn(0);
    // Lazily loaded children are fetched before counting, so rowCount includes them; the model may
    // grow during the walk.
    if (model->canFetchMore(first)) const_cast<QAbstractItemModel*>(model)->fetchMore(first);
    for (int i = 0; i < model->rowCount(first); ++i) collect(model->index(i, 0, first), ids);
}

void clear(QTreeWidgetItem* node) {
    // Setting an empty QVariant removes the number, so TreeNodeId then reads 0 for this node.
    node->setData(0, kTreeNodeIdRole, QVariant());
    for (int i = 0; i < node->childCount(); ++i) clear(node->child(i));
}
}  // namespace

QString SubtreeIds(const QTreeWidgetItem* node) {
    if (!node) return {};
    QStringList ids;
    collect(node, ids);
    return ids.join(QLatin1Char(','));
}

QString SubtreeIds(const QModelIndex& node) {
    if (!node.isValid()) return {};
    QStringList ids;
    collect(node, ids);
    return ids.join(QLatin1Char(','));
}

void FreeTreeNodeData(QTreeWidget* tree) {
    if (!tree) return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) clear(tree->topLevelItem(i));
}
