/*
 * Loads the section tree from Types, computes and marks the order need in Goods, and refills
 * ZakazExlExport, which the export reports read. TExportSections reads all types once and links
 * each to its parent unless the parent is missing or the parent chain loops, then sorts each level
 * by name. For each chosen section, ExportWriter inserts a heading row, the section's articles,
 * its subsections and a blank separator row. ComputeOrder and FillExportTable each run in one
 * transaction.
 */
#include "pricing/OrderPlan.h"

#include <QLocale>
#include <algorithm>

#include "db/StoredQueries.h"
#include "platform/sql/Connection.h"

namespace pricing {

TExportSections::TExportSections(sql::Connection& conn) {
    const sql::ResultSet rs = conn.select(QStringLiteral("select idtype, prnt, name from Types"));
    nodes_.reserve(size_t(rs.size()));
    for (int r = 0; r < rs.size(); ++r) {
        ExportSection s;
        s.idtype = rs.value(r, QStringLiteral("idtype")).toInt();
        s.prnt = rs.value(r, QStringLiteral("prnt")).toInt();
        s.name = rs.value(r, QStringLiteral("name")).toString();
        // A repeated idtype overwrites its index entry, so lookups find the later row while both
        // stay in nodes_.
        index_.insert(s.idtype, int(nodes_.size()));
        nodes_.push_back(std::move(s));
    }
    // A parent that is missing, the node itself, or a cycle of parents puts the node at the top.
    auto reachesTop = [this](int id) {
        QList<int> seen;
        int cur = id;
        while (true) {
            const int p = nodes_[size_t(index_.value(cur))].prnt;
            if (p <= 0 || !index_.contains(p)) return true;
            if (p == id || seen.contains(p)) return false;
            seen << p;
            cur = p;
        }
    };
    for (ExportSection& s : nodes_) {
        if (s.prnt > 0 && index_.contains(s.prnt) && reachesTop(s.idtype))
            nodes_[size_t(index_.value(s.prnt))].children.push_back(s.idtype);
        else
            roots_.push_back(s.idtype);
    }
    // Case-insensitive name order, with ties broken by idtype so that equal names keep a fixed
    // order.
    auto byName = [this](int a, int b) {
        const int c = QString::compare(node(a)->name, node(b)->name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(roots_.begin(), roots_.end(), byName);
    for (ExportSection& s : nodes_) std::sort(s.children.begin(), s.children.end(), byName);
}

const ExportSection* TExportSections::node(int idtype) const {
    const auto it = index_.find(idtype);
    return it == index_.end() ? nullptr : &nodes_[size_t(*it)];
}

QString TExportSections::subtreeIds(int idtype) const {
    QString out;
    appendSubtree(idtype, out);
    return out;
}

// The recursion ends because a node becomes a child only when its parent chain reaches the top, so
// the children lists hold no cycle; an unknown id adds nothing.
void TExportSections::appendSubtree(int idtype, QString& out) const {
    const ExportSection* n = node(idtype);
    if (!n) return;
    out += QString::number(idtype) + QLatin1Char(',');
    for (int c : n->children) appendSubtree(c, out);
}

void TOrderPlan::ComputeOrder(sql::Connection& conn, int weeks) {
    // Weeks outside 1 to 4 are rejected before any statement runs.
    if (weeks < 1 || weeks > 4) throw EOrderPlan(QStringLiteral("Заказ считается на 1–4 недели"));
    try {
        sql::Transaction tr(conn);
        // WSold is emptied and every need is zeroed before the stored query runs. After that, only
        // goods with a WSold row get a need, maxamount × weeks (4 for 3 weeks gives 12); the
        // others stay 0.
        conn.execute(QStringLiteral("delete * from WSold"));
        conn.execute(QStringLiteral("update Goods set sold=0"));
        db::StoredQueries::run(conn, QStringLiteral("QWSold"));
        conn.execute(
            QStringLiteral(
                "update Goods g inner join WSold w on g.idgoods=w.idgoods  set g.sold=w.maxamount*") +
            QString::number(weeks));
        tr.commit();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        throw EOrderPlan(computeErrorMessage() + QStringLiteral("\n") + e.message());
    }
}

void TOrderPlan::MarkForOrder(sql::Connection& conn, const QList<qint64>& ids, bool include) {
    // An empty list sends no statement.
    if (ids.isEmpty()) return;
    QString list;
    for (qint64 id : ids) list += QString::number(id) + QLatin1Char(',');
    // Null stocks count as 0. With rest1 = 3 and rest2 = −2 the need becomes 6, so the need less
    // both stocks is at least 1 and the order view lists the article.
    const QString set = include ? QStringLiteral(" set sold = abs(%1) + abs(%2) + 1 ").arg(R1(), R2())
                                : QStringLiteral(" set sold = 0");
    conn.execute(QStringLiteral("update Goods ") + set + QStringLiteral(" where idgoods in(") + list +
                 QStringLiteral(")"));
}

namespace {

// Doubles single quotes so that a name can sit inside a quoted SQL literal.
QString quoted(const QString& text) {
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return q;
}

class ExportWriter {
public:
    ExportWriter(sql::Connection& conn, const TExportSections& tree, bool orderView)
        : conn_(conn), tree_(tree), order_(orderView) {}

    // True when some article in the section or beneath it has a need above its two stocks.
    bool hasToOrder(int idtype) const {
        const QString ids = tree_.subtreeIds(idtype);
        if (ids.isEmpty()) return false;
        return !conn_
                    .select(QStringLiteral(
                                "select top 1 idgoods from Goods where ((%1-%2-%3)>0) and idtype in(%4)")
                                .arg(TOrderPlan::S(), TOrderPlan::R1(), TOrderPlan::R2(), ids))
                    .isEmpty();
    }

    // A heading row has a tname and an idtype and null elsewhere; the null mark makes the report
    // print it as a section heading.
    void header(const QString& name, int idtype) {
        conn_.execute(
            QStringLiteral("insert into ZakazExlExport(tname,mark,catnomer,zak,sold,rest,idtype) select '") +
            quoted(name) +
            QStringLiteral("' as tname, null as mark,null as catnomer, null as zak, null as sold, "
                           "null as rest,") +
            QString::number(idtype) + QStringLiteral(" as idtype"));
    }

    // The order view keeps visible articles with a positive need that exceeds their stocks, and
    // writes the stock sum as rest. The catalogue view puts the retail price into zak and writes 0
    // as the need.
    void articles(int idtype) {
        if (order_)
            conn_.execute(
                QStringLiteral("insert into ZakazExlExport(mark,catnomer,zak,sold,rest,idtype) select "
                               "mark,catnomer,zak,sold,(%1+%2) as rest,idtype from Goods where (not "
                               "hidden) and ((%3-%4-%5)>0) and (%6>0) and (idtype=%7) order by mark")
                    .arg(TOrderPlan::R1(), TOrderPlan::R2(), TOrderPlan::S(), TOrderPlan::R1(),
                         TOrderPlan::R2(), TOrderPlan::S())
                    .arg(idtype));
        else
            conn_.execute(QStringLiteral("insert into ZakazExlExport(mark,catnomer,zak,sold,idtype) select "
                                         "mark,catnomer,price,0,idtype from Goods where not hidden and "
                                         "(idtype=%1) order by mark")
                              .arg(idtype));
    }

    // In the order view, subtrees with nothing to order are skipped together with their headings.
    void children(int idtype) {
        for (int c : tree_.node(idtype)->children) {
            if (order_ && !hasToOrder(c)) continue;
            header(tree_.node(c)->name, c);
            articles(c);
            children(c);
        }
    }

    // lastHeader is shared across the selected sections, so consecutive sections under the same
    // top-level name share one heading. A null lastHeader forces the first heading even when the
    // top name is empty.
    void section(int idtype, QString& lastHeader) {
        const ExportSection* n = tree_.node(idtype);
        if (!n) return;
        if (order_ && !hasToOrder(idtype)) return;
        const ExportSection* top = n;
        // Climbs to the topmost known ancestor; the guard bounds the climb if the parents loop.
        for (int guard = 0; top->prnt > 0 && tree_.node(top->prnt) && guard < 10000; ++guard)
            top = tree_.node(top->prnt);
        if (top->name != lastHeader || lastHeader.isNull()) {
            header(top->name, idtype);
            lastHeader = top->name;
        }
        articles(idtype);
        children(idtype);
        // Each section ends with a blank separator row: an empty tname and a null mark.
        conn_.execute(
            QStringLiteral("insert into ZakazExlExport(tname,idtype) select '' as tname, 0 as idtype"));
    }

private:
    sql::Connection& conn_;
    const TExportSections& tree_;
    bool order_;
};

}  // namespace

void TOrderPlan::FillExportTable(sql::Connection& conn, const QList<int>& sections, bool orderView) {
    const TExportSections tree(conn);
    QList<int> list;
    // kAllGoods anywhere in the list, or an empty list, means every root in name order; otherwise
    // the sections keep the order given.
    if (sections.contains(TExportSections::kAllGoods) || sections.isEmpty())
        for (int r : tree.roots()) list << r;
    else
        list = sections;
    sql::Transaction tr(conn);
    conn.execute(QStringLiteral("delete * from ZakazExlExport"));
    ExportWriter w(conn, tree, orderView);
    QString last;
    for (int id : list) w.section(id, last);
    tr.commit();
}

QString TOrderPlan::OwnFirmLine(sql::Connection& conn) {
    const sql::ResultSet rs = conn.select(QStringLiteral("select nik,tel,adr from Rekvizit where special=1"));
    // Uses the first row marked special=1 when there are several.
    if (rs.isEmpty()) throw ENoOwnFirm(noOwnFirmMessage());
    return rs.value(0, QStringLiteral("nik")).toString() + QStringLiteral("            тел. ") +
           rs.value(0, QStringLiteral("tel")).toString() + QStringLiteral("            ") +
           rs.value(0, QStringLiteral("adr")).toString();
}

QString TOrderPlan::spreadsheetTitle(const QDate& today) {
    // The date in the Russian locale's short format.
    return QStringLiteral("Заказ от  ") + QLocale(QLocale::Russian).toString(today, QLocale::ShortFormat);
}

}  // namespace pricing
