/*
 * Holds the sections in a map from idtype to Node and a roots_ list of top-level ids. Every
 * children vector and roots_ stay sorted by name without regard to case, because add, rename and
 * move all go through insertSorted. load recreates the all-goods node (−1) and puts it first in
 * roots_; add never places a section under it. Walks up through prnt are bounded by size(), so a
 * parent cycle cannot loop forever. The comma-joined id lists and the display order are produced
 * by depth-first walks from a node's children.
 */
#include "goods/SectionTree.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace goods {

namespace {
// Lets children() return a reference even for an unknown id.
const std::vector<int> kNone;
}

TSectionTree::TSectionTree() {
    // An empty load leaves only the all-goods node.
    load({});
}

void TSectionTree::load(const std::vector<SectionRow>& rows) {
    nodes_.clear();
    roots_.clear();
    nodes_[kAllGoodsId] = Node{kAllGoodsId, 0, allGoodsName(), {}};
    roots_.push_back(kAllGoodsId);

    std::deque<SectionRow> waiting;
    for (const SectionRow& r : rows) {
        // Non-positive ids are dropped, and for a duplicate idtype the first row wins.
        if (r.idtype <= 0 || contains(r.idtype)) continue;
        if (r.prnt == 0 || contains(r.prnt))
            add(r);
        else
            waiting.push_back(r);
    }
    // Rows whose parent came later are taken in repeated passes; when a whole pass adds nothing the
    // rest has no reachable parent and goes to the top level.
    while (!waiting.empty()) {
        const size_t before = waiting.size();
        for (size_t i = 0; i < before; ++i) {
            SectionRow r = waiting.front();
            waiting.pop_front();
            if (contains(r.idtype)) continue;
            if (contains(r.prnt))
                add(r);
            else
                waiting.push_back(r);
        }
        // When a whole pass attaches nothing, the front row goes to the top level, and the next
        // pass may attach its children. For example, with A (parent B) and B (parent A), A becomes
        // top-level and B then goes under A.
        if (waiting.size() == before) {
            SectionRow r = waiting.front();
            waiting.pop_front();
            r.prnt = 0;
            add(r);
        }
    }
}

const TSectionTree::Node* TSectionTree::node(int idtype) const {
    auto it = nodes_.find(idtype);
    return it == nodes_.end() ? nullptr : &it->second;
}

const std::vector<int>& TSectionTree::children(int idtype) const {
    const Node* n = node(idtype);
    return n ? n->children : kNone;
}

int TSectionTree::parentOf(int idtype) const {
    const Node* n = node(idtype);
    return n ? n->prnt : 0;
}

int TSectionTree::depth(int idtype) const {
    int d = 0;
    // The d < size() bound stops the walk on a parent cycle.
    for (int p = parentOf(idtype); p != 0 && d < size(); p = parentOf(p)) ++d;
    return d;
}

std::vector<int>& TSectionTree::childListOf(int parent) {
    if (parent == 0) return roots_;
    // at() throws std::out_of_range for an unknown parent id.
    return nodes_.at(parent).children;
}

void TSectionTree::insertSorted(std::vector<int>& list, int idtype) {
    const QString& name = nodes_.at(idtype).name;
    // The list must already be sorted by the same rule. upper_bound puts the new id after any
    // equal names, so equal names keep their insertion order.
    auto pos = std::upper_bound(list.begin(), list.end(), idtype, [&](int, int other) {
        return QString::compare(name, nodes_.at(other).name, Qt::CaseInsensitive) < 0;
    });
    list.insert(pos, idtype);
}

void TSectionTree::add(const SectionRow& row) {
    if (row.idtype <= 0 || contains(row.idtype)) return;
    // An unknown parent or the all-goods node falls back to the top level.
    const int parent = (row.prnt != 0 && contains(row.prnt) && row.prnt != kAllGoodsId) ? row.prnt : 0;
    nodes_[row.idtype] = Node{row.idtype, parent, row.name, {}};
    insertSorted(childListOf(parent), row.idtype);
}

void TSectionTree::rename(int idtype, const QString& name) {
    if (!contains(idtype) || idtype == kAllGoodsId) return;
    auto& list = childListOf(parentOf(idtype));
    list.erase(std::find(list.begin(), list.end(), idtype));
    // The name must be set before insertSorted, which reads it from nodes_ to find the new
    // position.
    nodes_.at(idtype).name = name;
    insertSorted(list, idtype);
}

bool TSectionTree::remove(int idtype) {
    // Only leaves can be removed, so no child is left pointing at a missing parent.
    if (!contains(idtype) || idtype == kAllGoodsId || hasChildren(idtype)) return false;
    auto& list = childListOf(parentOf(idtype));
    list.erase(std::find(list.begin(), list.end(), idtype));
    nodes_.erase(idtype);
    return true;
}

bool TSectionTree::isInSubtree(int target, int ancestor) const {
    int guard = 0;
    // The walk stops at the top level (0), at an unknown id, or after size() + 1 steps on a cycle.
    for (int n = target; n != 0 && contains(n) && guard <= size(); n = parentOf(n), ++guard)
        if (n == ancestor) return true;
    return false;
}

bool TSectionTree::move(int idtype, int newParent) {
    if (!contains(idtype) || idtype == kAllGoodsId || newParent == kAllGoodsId) return false;
    // A parent inside the node's own subtree would create a cycle.
    if (newParent != 0 && (!contains(newParent) || isInSubtree(newParent, idtype))) return false;
    auto& from = childListOf(parentOf(idtype));
    from.erase(std::find(from.begin(), from.end(), idtype));
    nodes_.at(idtype).prnt = newParent;
    insertSorted(childListOf(newParent), idtype);
    return true;
}

void TSectionTree::appendSubtree(int idtype, QString& out) const {
    if (!out.isEmpty()) out += QLatin1Char(',');
    out += QString::number(idtype);
    for (int c : children(idtype)) appendSubtree(c, out);
}

QString TSectionTree::subtreeIds(int idtype) const {
    QString out;
    if (contains(idtype)) appendSubtree(idtype, out);
    return out;
}

QString TSectionTree::idList(const QList<int>& selectionOrder) const {
    QString list;
    for (int id : selectionOrder) {
        // All-goods anywhere in the selection means no section filter at all.
        if (id == kAllGoodsId) return QString();
        if (!contains(id)) continue;
        // Each subtree is prepended. For selection [5, 9], where 5 has children 7 and 8, the list
        // is first "5,7,8," and then "9,5,7,8,".
        list = subtreeIds(id) + QLatin1Char(',') + list;
    }
    while (list.contains(QStringLiteral(",,"))) list.replace(QStringLiteral(",,"), QStringLiteral(","));
    return list;
}

void TSectionTree::appendDisplay(int idtype, std::vector<int>& out) const {
    out.push_back(idtype);
    for (int c : children(idtype)) appendDisplay(c, out);
}

std::vector<int> TSectionTree::displayOrder() const {
    std::vector<int> out;
    out.reserve(nodes_.size());
    for (int r : roots_) appendDisplay(r, out);
    return out;
}

QString TSectionTree::selectedSectionsText(const QList<int>& selected) const {
    QString text;
    const QString q = QStringLiteral("''");
    for (int id : displayOrder()) {
        if (!selected.contains(id)) continue;
        const Node* n = node(id);
        if (n->prnt != 0) {
            int top = id;
            while (parentOf(top) != 0) top = parentOf(top);
            text += q + node(top)->name + QLatin1Char('.') + n->name + q + QStringLiteral("  ");
        } else {
            text += q + n->name + q + QStringLiteral("  ");
        }
    }
    return text;
}

int TSectionTree::imageIndex(int idtype) const {
    const Node* n = node(idtype);
    // Leaves below the top level get 2; top-level nodes, nodes with children and unknown ids get
    // 0.
    if (n && n->prnt != 0 && n->children.empty()) return 2;
    return 0;
}

}  // namespace goods
