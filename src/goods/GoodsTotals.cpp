/*
 * Runs the totals statement for the filter and section condition, then copies the first row's four
 * columns into a TGoodsTotals. An empty result or a row shorter than four columns yields nothing.
 */
#include "goods/GoodsTotals.h"

#include "goods/GoodsSql.h"
#include "platform/sql/Connection.h"

namespace goods {

std::optional<TGoodsTotals> TGoodsTotals::compute(sql::Connection& conn, const QString& filter,
                                                  const QString& sectionCondition) {
    const sql::ResultSet rs = conn.select(GoodsSql::totalsStatement(filter, sectionCondition));
    if (rs.isEmpty() || rs.rows[0].size() < 4) return std::nullopt;
    const QVariantList& r = rs.rows[0];
    TGoodsTotals t;
    t.count = r[0].toLongLong();  // a Null sum counts as 0
    t.retail1 = r[1].toDouble();
    t.purchase1 = r[2].toDouble();
    t.purchase2 = r[3].toDouble();
    return t;
}

}  // namespace goods
