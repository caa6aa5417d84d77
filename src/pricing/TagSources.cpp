/*
 * Builds lists of TagRow for price tag sheets from the catalogue list, from selects over Goods and
 * Journal, or from the new-price file. Each label is the article id and the mark joined by two
 * blanks. The database sources look the unit up in Edizm by id. repeatRow copies each tag the
 * requested number of times in a row.
 */
#include "pricing/TagSources.h"

#include <QHash>

#include "platform/data/Dataset.h"
#include "platform/sql/Connection.h"
#include "shared/pricetags/NewPriceFile.h"

namespace pricing {

namespace {

// Read once per source call; an id missing from Edizm later yields an empty unit through
// QHash::value.
QHash<qint64, QString> units(sql::Connection& conn) {
    QHash<qint64, QString> u;
    const sql::ResultSet rs = conn.select(QStringLiteral("select ided, ed from Edizm"));
    for (const QVariantList& row : rs.rows) u.insert(row.value(0).toLongLong(), row.value(1).toString());
    return u;
}

// Zero or a negative repeat still gives one copy; repeat 3 gives three consecutive copies.
void repeatRow(std::vector<TagRow>& out, const TagRow& r, int repeat) {
    for (int i = 0; i < std::max(1, repeat); ++i) out.push_back(r);
}

std::vector<TagRow> fromSelect(sql::Connection& conn, const QString& jet, const sql::Params& params,
                               int repeat) {
    const QHash<qint64, QString> u = units(conn);
    std::vector<TagRow> out;
    const sql::ResultSet rs = conn.select(jet, params);
    // Reserves rows times copies. Columns are found by name, so the select's column order does not
    // matter.
    out.reserve(size_t(rs.size()) * size_t(std::max(1, repeat)));
    const int cId = rs.columnIndex(QStringLiteral("idgoods"));
    const int cMark = rs.columnIndex(QStringLiteral("mark"));
    const int cEd = rs.columnIndex(QStringLiteral("ided"));
    const int cPrice = rs.columnIndex(QStringLiteral("price"));
    for (const QVariantList& row : rs.rows)
        repeatRow(out,
                  {row.value(cId).toString() + QStringLiteral("  ") + row.value(cMark).toString(),
                   u.value(row.value(cEd).toLongLong()), row.value(cPrice).toDouble()},
                  repeat);
    return out;
}

}  // namespace

std::vector<TagRow> TTagSources::fromGoodsList(data::Dataset& goods, int repeat) {
    std::vector<TagRow> all, marked;
    if (!goods.isActive()) return all;
    const int n = goods.recordCount();
    const int cChk = goods.field(QStringLiteral("chk")).index();
    const int cId = goods.field(QStringLiteral("idgoods")).index();
    const int cMark = goods.field(QStringLiteral("mark")).index();
    const int cPrice = goods.field(QStringLiteral("price")).index();
    // The list already carries the unit as text in edizm, so no Edizm lookup is needed here.
    const int cEd = goods.field(QStringLiteral("edizm")).index();
    // One pass fills both lists; if any row is checked, only the checked rows are returned.
    for (int r = 0; r < n; ++r) {
        const qint64 id = goods.valueAt(r, cId).toLongLong();
        if (id <= 0) continue;  // a row still being typed
        const TagRow row{QString::number(id) + QStringLiteral("  ") + goods.valueAt(r, cMark).toString(),
                         goods.valueAt(r, cEd).toString(), goods.valueAt(r, cPrice).toDouble()};
        repeatRow(all, row, repeat);
        const QVariant chk = goods.valueAt(r, cChk);
        // chk is tested both as a number and as a boolean, so either kind of stored value counts
        // as a check.
        if (chk.toInt() != 0 || chk.toBool()) repeatRow(marked, row, repeat);
    }
    return marked.empty() ? all : marked;
}

std::vector<TagRow> TTagSources::marked(sql::Connection& conn, int repeat) {
    return fromSelect(conn,
                      QStringLiteral("select idgoods, mark, ided, price from Goods where chk and not hidden "
                                     "order by mark, idgoods"),
                      {}, repeat);
}

// Gives one row per Journal line of the waybill, ordered by mark and then by operation, so an
// article on two lines gets two sets of tags.
std::vector<TagRow> TTagSources::waybill(sql::Connection& conn, qint64 idnakl, int repeat) {
    return fromSelect(
        conn,
        QStringLiteral("select g.idgoods, g.mark, g.ided, g.price, j.idoper from Goods g inner join "
                       "Journal j on g.idgoods=j.idgoods where j.idnakl=:idnakl order by g.mark, "
                       "j.idoper"),
        {{QStringLiteral("idnakl"), idnakl}}, repeat);
}

// The label is the file's IDmark, and the rows are taken as the file holds them, without a repeat
// count.
std::vector<TagRow> TTagSources::newPrices(sql::Connection& conn, const QString& path, qint64 idnakl) {
    const QHash<qint64, QString> u = units(conn);
    std::vector<TagRow> out;
    for (const pricetags::NewPriceRow& r : pricetags::TNewPriceFile::read(path, idnakl))
        out.push_back({r.IDmark, u.value(r.ided.toLongLong()), r.price});
    return out;
}

// Takes the first row with special=1: its nik when that is not blank, otherwise its name, both
// trimmed. The result is empty when there is no such row.
QString TTagSources::ownFirmName(sql::Connection& conn) {
    const sql::ResultSet rs = conn.select(QStringLiteral("select nik, name from Rekvizit where special=1"));
    if (rs.isEmpty()) return {};
    const QString nik = rs.value(0, QStringLiteral("nik")).toString().trimmed();
    return nik.isEmpty() ? rs.value(0, QStringLiteral("name")).toString().trimmed() : nik;
}

}  // namespace pricing
