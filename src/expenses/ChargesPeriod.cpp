/*
 * The factories build the DatePeriod of a year, a month or a single day and record the level. Sql
 * picks the grid's statement by that level, and Params binds the period's ends. The three static
 * statements fill the date tree.
 */
#include "expenses/ChargesPeriod.h"

namespace expenses {

TChargesPeriod TChargesPeriod::OfYear(int year) {
    return TChargesPeriod(Level::Year, DatePeriod::ofYear(year));
}

TChargesPeriod TChargesPeriod::OfMonth(int year, int month) {
    return TChargesPeriod(Level::Month, DatePeriod::ofMonth(year, month));
}

TChargesPeriod TChargesPeriod::OfDay(const QDate& day) {
    return TChargesPeriod(Level::Day, DatePeriod::ofDay(day));
}

QString TChargesPeriod::Sql() const {
    const QString where = QStringLiteral(" from Charges where (data >= :start) and (data <= :fin)");
    // Only the day statement has idch and data. These are what let a day's rows be edited and
    // saved, and the rows are ordered by idch.
    if (isDay())
        return QStringLiteral("select idch, data, name, suma") + where + QStringLiteral(" order by idch");
    // Rows of one name are summed into one row. Example: in a month with two rows named the same,
    // worth 100 and 50, the grid shows a single row of 150.
    return QStringLiteral("select name, Sum(suma) as suma") + where +
           QStringLiteral(" group by name order by name");
}

sql::Params TChargesPeriod::Params() const {
    return {{QStringLiteral("start"), days_.startTime()}, {QStringLiteral("fin"), days_.lastInstant()}};
}

QString TChargesPeriod::YearsSql() {
    // Date()-365 counts back from the database's current date, so the tree covers a window that
    // moves with today.
    return QStringLiteral("select distinct Year(data) from Charges where (data>(Date()-365)) ");
}

QString TChargesPeriod::MonthsSql() {
    return QStringLiteral("select distinct Year(data), Month(data) from Charges where (data>(Date()-365)) ");
}

QString TChargesPeriod::DaysSql() {
    return QStringLiteral(
        "select distinct Year(data),Month(data), Day(data) from Charges where (data>(Date()-365)) ");
}

}  // namespace expenses
