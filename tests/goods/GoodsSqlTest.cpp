/*
 * Checks the SQL text that GoodsSql builds from section lists, view modes and grid filters. Each
 * test compares exact strings, spaces included. The cases cover plain selection, order-planning
 * conditions, the totals query with a rewritten filter, and quoting.
 */
#include <gtest/gtest.h>

#include "goods/GoodsSql.h"

using namespace goods;

TEST(GoodsSql, SelectForSectionWithSubsections) {
    const QString sel = GoodsSql::selectForCondition(
        GoodsSql::sectionCondition(QStringLiteral("5,7,8,"), ViewMode::Catalogue));
    // The id list keeps its trailing comma inside in(...), hidden articles are left out, and rows
    // are ordered by mark.
    EXPECT_TRUE(sel.endsWith(QStringLiteral("where not hidden  and  (idtype in(5,7,8,))  order by mark")))
        << sel.toStdString();
    // ID is the id as text and IDmark is the id joined to the name, so the grid can filter on
    // both.
    EXPECT_TRUE(sel.startsWith(
        QStringLiteral("select *, str([idgoods]) as ID, [idgoods] & \"  \" & [mark] as IDmark from Goods")));
}

TEST(GoodsSql, SectionConditionByModeAndSelection) {
    struct Case {
        QString ids;
        ViewMode mode;
        QString expected;
    };
    // An article is offered for order only if it has sold and its sales are at least its two
    // stocks, with null counted as 0.
    const QString order = QStringLiteral(
        "((IIF(IsNull(sold),0,sold)-IIF(IsNull(rest1),0,rest1)-IIF(IsNull(rest2),0,rest2))>= 0) and "
        "(IIF(IsNull(sold),0,sold) > 0)");
    // With no sections, Catalogue and Order add nothing; only OrderFiltered still adds the order
    // condition.
    const Case cases[] = {
        {QString(), ViewMode::Catalogue, QString()},
        {QString(), ViewMode::Order, QString()},
        {QStringLiteral("3,"), ViewMode::Order, QStringLiteral(" and  (idtype in(3,)) ")},
        {QString(), ViewMode::OrderFiltered, QStringLiteral(" and  ") + order},
        {QStringLiteral("3,"), ViewMode::OrderFiltered,
         QStringLiteral(" and ( (idtype in(3,)) ) and ") + order},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsSql::sectionCondition(c.ids, c.mode), c.expected)
            << c.ids.toStdString() << int(c.mode);
}

TEST(GoodsSql, TotalsStatementRewritesTheFilter) {
    const QString head =
        QStringLiteral("select Count(idgoods), Sum(price*rest1),Sum(zak*rest1), Sum(zak*rest2) from Goods ");
    // A filter on the text column ID becomes a subquery on str([idgoods]), since the totals query
    // has no ID column.
    EXPECT_EQ(GoodsSql::totalsStatement(QStringLiteral("(mark Like '%ab%') and (ID Like '%1%')"), QString()),
              head + QStringLiteral(
                         "where not hidden  and ((mark Like '%ab%') and (idgoods in (select idgoods from "
                         "Goods where str([idgoods]) Like '%1%')))"));
    // Decimal commas in the filter become points.
    EXPECT_EQ(GoodsSql::totalsStatement(QStringLiteral("(price >= 4,995) and (price < 5,005)"), QString()),
              head + QStringLiteral("where not hidden  and ((price >= 4.995) and (price < 5.005))"));
    const QString cond = GoodsSql::sectionCondition(QStringLiteral("5,7,8,"), ViewMode::Catalogue);
    // With no filter the statement uses "(hidden=false)"; with a filter it uses "not hidden".
    EXPECT_EQ(GoodsSql::totalsStatement(QString(), cond),
              head + QStringLiteral("where (hidden=false)  and  (idtype in(5,7,8,)) "));
    EXPECT_EQ(GoodsSql::totalsStatement(QStringLiteral("(rest2 <=100)"), cond),
              head + QStringLiteral("where not hidden  and  (idtype in(5,7,8,))  and ((rest2 <=100))"));
}

TEST(GoodsSql, TypedValuesInsideQuotesAreNotRewritten) {
    // Text inside quotes, doubled quotes included, is left alone, and IDmark is not taken for ID.
    EXPECT_EQ(GoodsSql::filterForSql(QStringLiteral("(mark Like '%ID, 1''ID%')")),
              QStringLiteral("(mark Like '%ID, 1''ID%')"));
    EXPECT_EQ(GoodsSql::filterForSql(QStringLiteral("(IDmark Like '%a%')")),
              QStringLiteral("(IDmark Like '%a%')"));
    // quoted() doubles an inner quote and wraps the value in single quotes.
    EXPECT_EQ(GoodsSql::quoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
}
