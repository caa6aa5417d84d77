/*
 * Builds the Jet SQL text for the goods grid: the base select with the computed ID and IDmark
 * columns, the insert, update and hide statements with named parameters, the section condition,
 * and the footer totals. sectionCondition returns either an empty string or text beginning with "
 * and ", so it can follow the select's "where not hidden" or the totals' where clause.
 * filterForSql scans the grid's filter expression character by character, copying quoted values
 * verbatim and rewriting only the expression's own words and commas.
 */
#include "goods/GoodsSql.h"

namespace goods::GoodsSql {

namespace {
// ID is the text form of idgoods, and IDmark joins the number and the mark.
const QString kSelectHead = QStringLiteral(
    "select *, str([idgoods]) as ID, [idgoods] & \"  \" & [mark] as IDmark from Goods where not hidden");
const QString kTotalsHead = QStringLiteral(
    "select Count(idgoods), Sum(price*rest1),Sum(zak*rest1), Sum(zak*rest2) from Goods where ");
// The parenthesis is left open, and the comparison that followed ID in the filter completes it.
// For example, "ID='5'" becomes "idgoods in (select idgoods from Goods where str([idgoods])='5')"
// once filterForSql adds the closing bracket.
const QString kIdTest = QStringLiteral("idgoods in (select idgoods from Goods where str([idgoods])");

QString nullToZero(const QString& column) {
    // A Null stock or sold value would make the whole arithmetic Null, so it is counted as 0.
    return QStringLiteral("IIF(IsNull(%1),0,%1)").arg(column);
}

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
}  // namespace

QString selectAll() {
    return kSelectHead;
}

QString selectForCondition(const QString& sectionCondition) {
    return kSelectHead + QStringLiteral(" %1 order by mark").arg(sectionCondition);
}

QString reReadById() {
    return kSelectHead + QStringLiteral(" and (idgoods=:idgoods)");
}

QString reReadByMark() {
    return kSelectHead + QStringLiteral(" and (mark=:mark)");
}

QString insertStatement() {
    return QStringLiteral(
        "insert into Goods(idtype, catnomer, mark, ided, price, zak, chk, sold)  values(:idtypevalue, "
        ":catnomer, "
        ":mark, :ided, :price, :zak, :chk, :sold)");
}

QString updateStatement() {
    return QStringLiteral(
        "update Goods set catnomer=:catnomer, mark=:mark, ided=:ided, price=:price, zak=:zak, chk=:chk, "
        "sold=:sold where idgoods=:idgoods");
}

QString deleteStatement() {
    return QStringLiteral("update Goods set hidden=True where idgoods=:idgoods");
}

QString hideWithoutStock(qint64 idgoods) {
    // The id is written into the text as a number, not bound as a parameter.
    return QStringLiteral("update Goods set hidden = true where idgoods =") + QString::number(idgoods) +
           QStringLiteral(" and (rest1=0 and rest2=0)");
}

QString sectionCondition(const QString& idList, ViewMode mode) {
    QString c;
    // The tree's list keeps its trailing comma. For example, "9,5,7,8," gives " (idtype
    // in(9,5,7,8,)) ".
    if (!idList.isEmpty()) c = QStringLiteral(" (idtype in(%1)) ").arg(idList);
    if (mode == ViewMode::OrderFiltered) {
        const QString s = nullToZero(QStringLiteral("sold"));
        const QString r1 = nullToZero(QStringLiteral("rest1"));
        // An article is kept when sold minus both stocks is at least 0 and sold is above 0. For
        // example, sold 5, rest1 2, rest2 1 gives 2 ≥ 0, so it stays.
        const QString r2 = nullToZero(QStringLiteral("rest2"));
        if (!c.isEmpty())
            c = QStringLiteral("(%1) and ((%2-%3-%4)>= 0) and (%5 > 0)").arg(c, s, r1, r2, s);
        else
            c = QStringLiteral(" ((%1-%2-%3)>= 0) and (%4 > 0)").arg(s, r1, r2, s);
    }
    if (!c.isEmpty()) c = QStringLiteral(" and ") + c;
    return c;
}

QString filterForSql(const QString& filter) {
    // Only the expression's own text is rewritten; what the user typed stays inside quotes as typed,
    // so a name containing "ID" or a comma still filters the totals the way it filters the grid.
    QString out;
    out.reserve(filter.size() + 64);
    int idTests = 0;
    const int n = int(filter.size());
    for (int i = 0; i < n;) {
        const QChar c = filter[i];
        // A doubled quote character inside a literal is an escaped quote, not its end. An
        // unterminated literal runs to the end of the text, because j is clamped to n − 1.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (filter[j] == c) {
                    if (j + 1 < n && filter[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j, n - 1);
            out += filter.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char(',')) {
            // Commas outside quotes are decimal commas, and SQL needs points.
            out += QLatin1Char('.');
            ++i;
            continue;
        }
        if (isIdentChar(c)) {
            int j = i;
            while (j < n && isIdentChar(filter[j])) ++j;
            const QString word = filter.mid(i, j - i);
            if (word == QLatin1String("ID")) {
                out += kIdTest;
                ++idTests;
            } else {
                out += word;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    // One closing bracket for each kIdTest inserted; all of them are appended after the whole
    // filter.
    out += QString(idTests, QLatin1Char(')'));
    return out;
}

QString totalsStatement(const QString& filter, const QString& sectionCondition) {
    if (!filter.isEmpty()) {
        const QString f = filterForSql(filter);
        // With a filter, the rewritten filter is ANDed after "not hidden" and the section
        // condition. Without one, "(hidden=false)" is followed by the condition alone.
        if (sectionCondition.isEmpty()) return kTotalsHead + QStringLiteral("not hidden  and (%1)").arg(f);
        return kTotalsHead + QStringLiteral("not hidden %1 and (%2)").arg(sectionCondition, f);
    }
    return kTotalsHead + QStringLiteral("(hidden=false) %1").arg(sectionCondition);
}

QString quoted(const QString& text) {
    QString t = text;
    // For example, O'Neil becomes 'O''Neil'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace goods::GoodsSql
