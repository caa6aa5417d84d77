#pragma once

#include <QString>
#include <optional>

namespace sql {
class Connection;
}

namespace goods {

// The footer figures of the goods grid, computed by the database for exactly the articles the grid
// can show (fetched or not).
struct TGoodsTotals {
    qint64 count = 0;                                      // N, under "№"
    double retail1 = 0;                                    // A = Σ price×rest1, under "Магазин"
    double purchase1 = 0;                                  // B = Σ zak×rest1, under "закупка"
    double purchase2 = 0;                                  // W = Σ zak×rest2, under "Склад"
    double markup() const { return retail1 - purchase1; }  // under "наценка"

    // Runs the totals statement for the grid's local filter and the section condition; nothing when
    // the statement returns no row.
    static std::optional<TGoodsTotals> compute(sql::Connection& conn, const QString& filter,
                                               const QString& sectionCondition);
};

}  // namespace goods
