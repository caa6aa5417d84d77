/*
 * Builds the SQL text that lists the waybill journal and the distinct dates of the date tree.
 * Statement takes the period condition made by PeriodCondition and substitutes it into each of
 * eight per-kind selects, one per kind number. It then joins them with union and orders the whole
 * result. The date-list statements read only the Naklad table and skip rows without a date.
 */
#include "waybills/JournalSql.h"

#include <QStringList>

namespace waybills {

namespace journal_sql {

namespace {

// One select per kind, each ending in the place of the period condition.
const char* const kKindSelects[] = {
    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Rekvizit.nik AS otkogo, Owner.owner AS komu, "
    "Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner INNER JOIN (Rekvizit INNER JOIN Naklad ON "
    "Rekvizit.idr = Naklad.otkogo) ON Owner.idow = Naklad.komu) ON Kind.idk = Naklad.idk WHERE  "
    "(Rekvizit.special=2) AND (Naklad.idk=1) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, IIF(Naklad.komu > 0, "
    "Rekvizit.nik,'Розница') as komu, Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner RIGHT JOIN (Naklad "
    "LEFT JOIN Rekvizit ON Naklad.komu = Rekvizit.idr) ON Owner.idow = Naklad.otkogo) ON Kind.idk = "
    "Naklad.idk WHERE (Naklad.idk=2) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, null AS komu, "
    "Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner INNER JOIN Naklad ON Owner.idow = Naklad.otkogo) ON "
    "Kind.idk = Naklad.idk WHERE (Naklad.idk=3) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, null AS komu, "
    "Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner INNER JOIN Naklad ON Owner.idow = Naklad.otkogo) ON "
    "Kind.idk = Naklad.idk WHERE (Naklad.idk=4) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner_1.owner AS otkogo, Owner.owner AS "
    "komu, "
    "Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner AS Owner_1 INNER JOIN (Owner INNER JOIN Naklad ON "
    "Owner.idow = Naklad.komu) ON Owner_1.idow = Naklad.otkogo) ON Kind.idk = Naklad.idk WHERE "
    "(Naklad.idk=5) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Rekvizit.nik AS otkogo, Owner.owner AS komu, "
    "Naklad.idprsn AS idprsn FROM (Kind INNER JOIN (Owner INNER JOIN Naklad ON Owner.idow = Naklad.komu) ON "
    "Kind.idk = Naklad.idk) LEFT JOIN Rekvizit ON Naklad.otkogo = Rekvizit.idr WHERE (Naklad.idk=6) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, null AS komu, "
    "Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner INNER JOIN Naklad ON Owner.idow = Naklad.otkogo) ON "
    "Kind.idk = Naklad.idk WHERE (Naklad.idk=7) %s",

    "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, Rekvizit.nik AS komu, "
    "Naklad.idprsn AS idprsn FROM (Kind INNER JOIN (Owner INNER JOIN Naklad ON Owner.idow = Naklad.otkogo) "
    "ON "
    "Kind.idk = Naklad.idk) LEFT JOIN Rekvizit ON Naklad.komu = Rekvizit.idr WHERE (((Naklad.idk)=8)) %s",
};

// A date of the tree as the dialect's date literal: 'dd.mm.yyyy', digits only.
QString dateLiteral(const QDate& d) {
    // Day and month are zero-padded to two digits and the year to four. Day 5 and month 2 give
    // '05.02.' followed by the four-digit year.
    return QStringLiteral("'%1.%2.%3'")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace

// The lower bound is the period's first date. The upper bound is the date of the period's
// nextDayStart, compared with "<" in the condition.
QString PeriodCondition(const DateNode& period) {
    const DatePeriod days = period.period();
    const QDate from = days.start;
    const QDate to = days.nextDayStart().date();
    // If either bound is invalid, the empty condition makes Statement list the waybills of all
    // dates.
    if (!from.isValid() || !to.isValid()) return {};
    // The year's condition is written without the blank the month's and the day's have; both read
    // the same.
    const QString ge = period.month <= 0 ? QStringLiteral("Naklad.data>=") : QStringLiteral("Naklad.data >=");
    // The leading " and" attaches the condition to the WHERE clause each select ends in.
    return QStringLiteral(" and ((%1datevalue(%2)) and (Naklad.data <datevalue(%3)))")
        .arg(ge, dateLiteral(from), dateLiteral(to));
}

// The condition is built once and is the same for all eight selects.
QString Statement(const DateNode& period) {
    const QString condition = PeriodCondition(period);
    QStringList selects;
    for (const char* select : kKindSelects)
        selects << QString::fromUtf8(select).replace(QStringLiteral("%s"), condition);
    // The ORDER BY follows the last select, so it sorts the combined rows rather than the last
    // kind alone. Union also drops fully identical rows.
    return selects.join(QStringLiteral(" union ")) + QStringLiteral(" ORDER BY Naklad.data, Naklad.idnakl");
}

QString YearsStatement() {
    // Rows with a Null date are left out, so they never produce a tree node.
    return QStringLiteral("select distinct Year(data) from Naklad where not data is null");
}

QString MonthsStatement() {
    return QStringLiteral("select distinct Year(data), Month(data) from Naklad where not data is null");
}

QString DaysStatement() {
    return QStringLiteral(
        "select distinct Year(data),Month(data), Day(data) from Naklad where not data is null");
}

QString DayNumbersStatement() {
    // Fix, not Int: before 1900 the whole part is negative and the time still counts forward.
    return QStringLiteral("select distinct Fix(data) from Naklad where not data is null");
}

}  // namespace journal_sql
}  // namespace waybills
