/*
 * Builds and runs the statements that work on all of a waybill's lines in the Journal table at
 * once. It pours articles or catalogue sections in, removes every line, sums the footer figures
 * and turns a counted stock into a stocktaking quantity. WithSubsections and WithoutEmptyStock
 * prepare the id lists that Pour then inserts. Pour, Clear and Totals bind the waybill number as
 * :idnakl. Id lists go into the statement text through idList, and restColumn picks the stock
 * column from the place.
 */
#include "waybills/NakladLines.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <functional>

#include "platform/sql/Connection.h"
#include "waybills/NakladKinds.h"

namespace waybills {

namespace {

// Binds the waybill number under the one parameter name that Pour, Clear and Totals use.
sql::Params number(qint64 idnakl) {
    return {{QStringLiteral("idnakl"), idnakl}};
}

// "5,7,9," — the id list of an in( ) as the program writes it, each id followed by a comma.
QString idList(const QList<qint64>& ids) {
    // For {5,7,9} this gives "5,7,9,", and an empty list gives an empty string. Pour and
    // WithoutEmptyStock return before building a statement when the list is empty.
    QString list;
    for (qint64 id : ids) list += QString::number(id) + QLatin1Char(',');
    return list;
}

// Place 2, the warehouse, reads rest2. Any other value, the shop included, reads rest1.
QString restColumn(int place) {
    return place == kWarehouse ? QStringLiteral("rest2") : QStringLiteral("rest1");
}

}  // namespace

QString TNakladLines::PourStatement(PourSource source, int idk, int place, const QList<qint64>& ids) {
    // A stocktaking line starts from the recorded stock of its place.
    const bool counted = idk == kStocktaking;
    // In a stocktaking the frest column is filled from the place's stock column; place 2 gives
    // "…,ided,frest,idnakl) select …,ided,rest2,:idnakl". Other kinds leave frest out of the
    // insert.
    const QString insert = counted ? QStringLiteral(
                                         "insert into Journal(idgoods,catnomer,price,zak,ided,frest,idnakl) "
                                         "select idgoods,catnomer,price,zak,ided,%1,:idnakl as idnakl ")
                                         .arg(restColumn(place))
                                   : QStringLiteral(
                                         "insert into Journal(idgoods,catnomer,price,zak,ided,idnakl) "
                                         "select idgoods,catnomer,price,zak,ided,:idnakl as idnakl ");
    // Only a list that is exactly {-1} selects all goods. A list with -1 among other ids falls to
    // the idtype filter like any other list.
    QString where;
    if (source == PourSource::Articles)
        where = QStringLiteral("from Goods where idgoods in(%1)").arg(idList(ids));
    else if (ids == QList<qint64>{-1})
        where = QStringLiteral("from Goods where (hidden = false)");
    else
        where = QStringLiteral("from Goods where (hidden = false) and (idtype in(%1))").arg(idList(ids));
    // The new lines are inserted in the catalogue's mark order.
    return insert + where + QStringLiteral(" order by mark");
}

int TNakladLines::Pour(sql::Connection& c, qint64 idnakl, int idk, int place, PourSource source,
                       const QList<qint64>& ids) {
    // With no ids no statement runs, and 0 lines are reported.
    if (ids.isEmpty()) return 0;
    return c.execute(PourStatement(source, idk, place, ids), number(idnakl));
}

QList<qint64> TNakladLines::WithSubsections(sql::Connection& c, const QList<int>& sections) {
    // The all-goods node wins over any other selection, so Types is not read at all.
    if (sections.contains(-1)) return {-1};
    QHash<int, QList<int>> children;
    QSet<int> known;
    // One pass over Types builds a parent-to-children map. The rows come sorted by name, so each
    // parent's children stay in name order. known holds every existing id, so a selected id that
    // is not in Types is dropped.
    const sql::ResultSet r = c.select(QStringLiteral("select idtype, prnt from Types order by name"));
    for (const QVariantList& row : r.rows) {
        const int id = row[0].toInt();
        known.insert(id);
        children[row[1].toInt()].append(id);
    }
    QList<qint64> out;
    QSet<int> seen;
    // Takes each section, then its subsections depth first. With 3 → {7, 8}, 7 → {9} and 7 sorting
    // before 8 by name, selecting {3} gives 3, 7, 9, 8.
    std::function<void(int)> add = [&](int id) {
        if (seen.contains(id)) return;  // a section selected with its parent, or a cycle
        seen.insert(id);
        out.append(id);
        for (int child : children.value(id)) add(child);
    };
    for (int s : sections)
        if (known.contains(s)) add(s);
    return out;
}

QList<qint64> TNakladLines::WithoutEmptyStock(sql::Connection& c, const QList<qint64>& ids, int idk,
                                              int place) {
    // Kinds other than sale and transfer, and empty lists, come back unchanged without a query.
    if (ids.isEmpty() || (idk != kSale && idk != kTransfer)) return ids;
    QSet<qint64> empty;
    // Only articles whose stock is exactly 0 are returned. A Null stock is not equal to 0 in SQL,
    // so those articles are kept.
    const sql::ResultSet r =
        c.select(QStringLiteral("select idgoods from Goods where (%1 = 0) and idgoods in(%2)")
                     .arg(restColumn(place), idList(ids)));
    for (const QVariantList& row : r.rows) empty.insert(row[0].toLongLong());
    QList<qint64> out;
    for (qint64 id : ids)
        if (!empty.contains(id)) out.append(id);
    return out;
}

void TNakladLines::Clear(sql::Connection& c, qint64 idnakl) {
    c.execute(QStringLiteral("delete * from Journal where idnakl = :idnakl"), number(idnakl));
}

NakladTotals TNakladLines::Totals(sql::Connection& c, qint64 idnakl) {
    // Count(idgoods) skips lines without an article. Over no lines the three sums are Null.
    const sql::ResultSet r = c.select(
        QStringLiteral("select Count(idgoods), Sum((price-zak)*amount), Sum(price*amount),  Sum(zak*amount) "
                       "from Journal where idnakl=:idnakl"),
        number(idnakl));
    NakladTotals t;
    // With no row, count stays 0 and the three sums stay Null.
    if (r.isEmpty()) return t;
    const QVariantList& row = r.rows.front();
    // Money to four decimals, as the figures are kept.
    const auto money = [](const QVariant& v) {
        // 12.345678 becomes 12.3457. Null stays Null so that the footer can show nothing.
        return v.isNull() ? QVariant() : QVariant(std::round(v.toDouble() * 10000.0) / 10000.0);
    };
    t.count = row[0].toLongLong();
    t.markup = money(row[1]);
    t.sales = money(row[2]);
    t.purchase = money(row[3]);
    return t;
}

double TNakladLines::CountedDifference(double counted, const QVariant& recorded) {
    // A counted 10 with 12 recorded gives -2. A Null or invalid recorded stock gives the counted
    // 10 itself.
    if (recorded.isNull() || !recorded.isValid()) return counted;
    return counted - recorded.toDouble();
}

}  // namespace waybills
