#pragma once

#include <QList>
#include <QString>
#include <unordered_map>
#include <vector>

namespace goods {

// One row of Types.
struct SectionRow {
    int idtype = 0;
    int prnt = 0;
    QString name;
};

// The tree of catalogue sections as the catalogue shows it: one extra top-level node " Все товары"
// (idtype −1) and the sections of Types under their parents, each level sorted by name without
// regard to case. Pure data: the window mirrors it in its tree widget.
class TSectionTree {
public:
    static constexpr int kAllGoodsId = -1;
    static QString allGoodsName() { return QStringLiteral(" Все товары"); }

    struct Node {
        int idtype = 0;
        int prnt = 0;
        QString name;
        std::vector<int> children;  // sorted by name
    };

    TSectionTree();

    // Rebuilds the tree from the rows (any order). A row whose parent never appears, or that belongs
    // to a cycle of parents, is shown at the top level so that the user can still reach it.
    void load(const std::vector<SectionRow>& rows);

    bool contains(int idtype) const { return nodes_.count(idtype) != 0; }
    const Node* node(int idtype) const;
    const std::vector<int>& roots() const { return roots_; }
    const std::vector<int>& children(int idtype) const;
    int parentOf(int idtype) const;  // 0 at the top level
    bool hasChildren(int idtype) const { return !children(idtype).empty(); }
    int depth(int idtype) const;  // 0 at the top level
    int size() const { return int(nodes_.size()); }

    // The node and every node below it, depth first in child order, joined with ",".
    QString subtreeIds(int idtype) const;
    // The id list of a selection (in selection order): the subtree list of each node put in front of
    // the list so far, each followed by a comma ("9,5,7,8," for 5 with children 7, 8 then 9); empty
    // as soon as " Все товары" is among them.
    QString idList(const QList<int>& selectionOrder) const;
    // Whether `target` lies in the subtree of `ancestor` (or is it).
    bool isInSubtree(int target, int ancestor) const;
    // Nodes in display order (depth first, sorted), the order a tree view lists them.
    std::vector<int> displayOrder() const;
    // "''Top.Name''  " for nodes below the top level, "''Name''  " for top-level ones, in tree order.
    QString selectedSectionsText(const QList<int>& selected) const;
    // The image a node shows: 2 for a node without children below the top level, otherwise 0.
    int imageIndex(int idtype) const;

    void add(const SectionRow& row);
    void rename(int idtype, const QString& name);
    // Removes a node without children; returns false otherwise.
    bool remove(int idtype);
    // Moves a node under a new parent (0 = top level). Refused (false) for " Все товары", for a
    // missing node and for a parent inside the node's own subtree.
    bool move(int idtype, int newParent);

private:
    void insertSorted(std::vector<int>& list, int idtype);
    void appendSubtree(int idtype, QString& out) const;
    void appendDisplay(int idtype, std::vector<int>& out) const;
    std::vector<int>& childListOf(int parent);

    std::unordered_map<int, Node> nodes_;
    std::vector<int> roots_;
};

}  // namespace goods
