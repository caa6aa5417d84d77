#pragma once

#include <QString>

namespace goods {

// The catalogue's view mode, shared by the main window and the catalogue window.
enum class ViewMode : int { Catalogue = 1, Order = 2, OrderFiltered = 6 };

inline bool isOrderView(ViewMode m) {
    return m == ViewMode::Order || m == ViewMode::OrderFiltered;
}

// Statements of the goods grid and helpers that build the catalogue's conditions.
namespace GoodsSql {

// "select *, str([idgoods]) as ID, [idgoods] & "  " & [mark] as IDmark from Goods where not hidden"
QString selectAll();
// The goods select for a section condition (empty, or beginning with " and ").
QString selectForCondition(const QString& sectionCondition);
QString reReadById();
QString reReadByMark();
QString insertStatement();
QString updateStatement();
QString deleteStatement();
// "update Goods set hidden = true where idgoods =<id> and (rest1=0 and rest2=0)"
QString hideWithoutStock(qint64 idgoods);

// The section condition for an id list ("9,5,7,8," or empty) in a view mode; empty, or beginning
// with " and ".
QString sectionCondition(const QString& idList, ViewMode mode);

// The local filter text of the grid rewritten for SQL: decimal commas become points and the text
// column ID becomes a test on the numeric code. Quoted values typed by the user are left untouched.
QString filterForSql(const QString& filter);

// The footer totals statement: count, Σ price×rest1, Σ zak×rest1, Σ zak×rest2.
QString totalsStatement(const QString& filter, const QString& sectionCondition);

// A text value as a Jet string literal: apostrophes doubled, in single quotes.
QString quoted(const QString& text);

}  // namespace GoodsSql
}  // namespace goods
