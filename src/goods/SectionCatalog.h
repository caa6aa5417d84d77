#pragma once

#include <QList>
#include <QString>

#include "goods/SectionTree.h"

namespace sql {
class Connection;
}

namespace goods {

// The catalogue's sections in the database and in the tree, kept in step: every change is written
// to Types (and Goods where articles move) and then made in the tree. Names typed by the user enter
// SQL only as quoted literals.
class TSectionCatalog {
public:
    enum class DeleteCheck { Allowed, HasGoods, HasSubsections, NotASection };

    static QString hasGoodsMessage() {
        return QStringLiteral(
            "Нельзя удалить непустой раздел. Перетащите товары в другой раздел и повторите попытку.");
    }
    static QString hasSubsectionsMessage() {
        return QStringLiteral("Нельзя удалить непустой раздел. Перетащите подразделы и повторите попытку.");
    }

    explicit TSectionCatalog(sql::Connection& conn) : conn_(conn) {}

    const TSectionTree& tree() const { return tree_; }
    // Reads Types ("select * from Types order by prnt;") and rebuilds the tree.
    void load();

    // New top-level section or subsection; returns its idtype. The name is trimmed.
    int addSection(const QString& name);
    int addSubsection(int parentId, const QString& name);
    void rename(int idtype, const QString& name);

    // Whether a section may be deleted: not while any article that is not hidden lies in it or below
    // it, nor while it has subsections.
    DeleteCheck checkDelete(int idtype) const;
    // Deletes a section that passed checkDelete; the articles left in it (hidden ones) move to the
    // section selected after it, which is returned: its parent, or for a top-level section the last
    // node of the tree.
    int deleteSection(int idtype);

    // Drops a section onto a target node: as its last child, or as its sibling when dropped on the
    // target's indent. Ignored (false) for " Все товары", for the node itself and for a target inside
    // the dragged node's subtree. The database records the parent the tree shows.
    bool moveSection(int idtype, int target, bool asSibling);
    // Moves articles into a section; returns false (nothing done) without articles or real section.
    bool moveGoods(const QList<qint64>& idgoods, int target);

private:
    sql::Connection& conn_;
    TSectionTree tree_;
};

}  // namespace goods
