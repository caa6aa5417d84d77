/*
 * Keeps the section rows in Types and the in-memory TSectionTree in step. load replaces the tree
 * from a full read of Types. Every other change runs its SQL first and then applies the same
 * change to tree_, while checks made against the tree decide which deletions and moves are
 * allowed. User-typed names reach SQL only through GoodsSql::quoted, and ids are written in as
 * numbers.
 */
#include "goods/SectionCatalog.h"

#include "goods/GoodsSql.h"
#include "platform/sql/Connection.h"

namespace goods {

void TSectionCatalog::load() {
    const sql::ResultSet rs = conn_.select(QStringLiteral("select * from Types order by prnt;"));
    // Columns are found by name, so their order in Types does not matter.
    const int cId = rs.columnIndex(QStringLiteral("idtype"));
    const int cPrnt = rs.columnIndex(QStringLiteral("prnt"));
    const int cName = rs.columnIndex(QStringLiteral("name"));
    std::vector<SectionRow> rows;
    rows.reserve(rs.rows.size());
    for (const auto& r : rs.rows)
        rows.push_back({r[cId].toInt(), r[cPrnt].toInt(), r[cName].toString().trimmed()});
    tree_.load(rows);
}

int TSectionCatalog::addSection(const QString& name) {
    const QString n = name.trimmed();
    // quoted doubles any apostrophes in the name.
    conn_.execute(QStringLiteral("insert into Types(prnt, name) values(0,") + GoodsSql::quoted(n) +
                  QStringLiteral(")"));
    // The new row's own counter, not a lookup by name: two sections may share a name.
    const int id = int(conn_.lastInsertId());
    tree_.add({id, 0, n});
    return id;
}

int TSectionCatalog::addSubsection(int parentId, const QString& name) {
    const QString n = name.trimmed();
    conn_.execute(QStringLiteral("insert into Types(prnt, name) values(") + QString::number(parentId) +
                  QStringLiteral(",") + GoodsSql::quoted(n) + QStringLiteral(")"));
    const int id = int(conn_.lastInsertId());
    tree_.add({id, parentId, n});
    return id;
}

void TSectionCatalog::rename(int idtype, const QString& name) {
    const QString n = name.trimmed();
    conn_.execute(QStringLiteral("update Types set name = ") + GoodsSql::quoted(n) +
                  QStringLiteral(" where idtype = ") + QString::number(idtype));
    tree_.rename(idtype, n);
}

TSectionCatalog::DeleteCheck TSectionCatalog::checkDelete(int idtype) const {
    if (idtype <= 0 || !tree_.contains(idtype)) return DeleteCheck::NotASection;
    // Counts articles that are not hidden in the section and in every section below it, using a
    // subtree list such as "5,7,8". Goods are checked before subsections, so a section that has
    // both reports HasGoods.
    const QVariant shown =
        conn_.scalar(QStringLiteral("select Count(idgoods) from Goods where not hidden and (idtype in(") +
                     tree_.subtreeIds(idtype) + QStringLiteral("))"));
    if (shown.toLongLong() > 0) return DeleteCheck::HasGoods;
    if (tree_.hasChildren(idtype)) return DeleteCheck::HasSubsections;
    return DeleteCheck::Allowed;
}

int TSectionCatalog::deleteSection(int idtype) {
    const int parent = tree_.parentOf(idtype);
    sql::Transaction tr(conn_);
    TSectionTree after = tree_;
    after.remove(idtype);
    // next is computed on a copy with the node already removed, so tree_ is replaced only after
    // the commit. A top-level section hands its articles to the last node in display order.
    const int next = parent != 0 ? parent : after.displayOrder().back();
    // Only hidden articles can still be in the section at this point, and they are moved before
    // its Types row is deleted.
    conn_.execute(QStringLiteral("update Goods set idtype = ") + QString::number(next) +
                  QStringLiteral(" where idtype=") + QString::number(idtype));
    conn_.execute(QStringLiteral("delete * from Types where idtype=") + QString::number(idtype));
    tr.commit();
    tree_ = std::move(after);
    return next;
}

bool TSectionCatalog::moveSection(int idtype, int target, bool asSibling) {
    // The check idtype <= 0 rejects the all-goods node (−1) and 0. Dropping onto a node inside the
    // dragged node's own subtree is refused, because it would create a parent cycle.
    if (idtype <= 0 || target <= 0 || idtype == target) return false;
    if (!tree_.contains(idtype) || !tree_.contains(target) || tree_.isInSubtree(target, idtype)) return false;
    // As a sibling, the node takes the target's parent, which is 0 when the target is top-level.
    const int newParent = asSibling ? tree_.parentOf(target) : target;
    conn_.execute(QStringLiteral("update Types set prnt=") + QString::number(newParent) +
                  QStringLiteral(" where idtype=") + QString::number(idtype));
    tree_.move(idtype, newParent);
    return true;
}

bool TSectionCatalog::moveGoods(const QList<qint64>& idgoods, int target) {
    if (idgoods.isEmpty() || target <= 0) return false;
    QString list;
    // For example, {3, 8} gives "3,8,", with the trailing comma kept.
    for (qint64 id : idgoods) list += QString::number(id) + QLatin1Char(',');
    conn_.execute(QStringLiteral("update Goods set idtype=") + QString::number(target) +
                  QStringLiteral(" where idgoods in(") + list + QStringLiteral(")"));
    return true;
}

}  // namespace goods
