#pragma once

#include <QModelIndex>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Section and date trees keep the number of each node in this role of column 0.
inline constexpr int kTreeNodeIdRole = Qt::UserRole;

// The number stored with a tree node; 0 for no node.
int TreeNodeId(const QTreeWidgetItem* node);
int TreeNodeId(const QModelIndex& node);

// The numbers of the node and of every node below it, depth first, joined with ","; empty for no node.
QString SubtreeIds(const QTreeWidgetItem* node);
QString SubtreeIds(const QModelIndex& node);

// Releases the data stored with every node of the tree.
void FreeTreeNodeData(QTreeWidget* tree);
