#pragma once

#include <QDate>
#include <QString>

#include "core/DatePeriod.h"
#include "platform/sql/Connection.h"

namespace expenses {

// The period a node of the expenses window's date tree stands for, and the statement of its grid:
// a year or a month shows the total per expense name (read-only), a day its own expenses (editable).
// The period's ends are bound as parameters by the rule of the whole last day (core/DatePeriod.h), so
// an expense stored with a time of day is still shown on its day.
class TChargesPeriod {
public:
    enum class Level { Year, Month, Day };

    static TChargesPeriod OfYear(int year);
    static TChargesPeriod OfMonth(int year, int month);
    static TChargesPeriod OfDay(const QDate& day);

    Level level() const { return level_; }
    bool isDay() const { return level_ == Level::Day; }
    QDate first() const { return days_.start; }
    QDate last() const { return days_.end; }
    const DatePeriod& days() const { return days_; }

    // "select name, Sum(suma) as suma from Charges ... group by name" (by name) for a year or a month,
    // "select idch, data, name, suma from Charges ..." for a day.
    QString Sql() const;
    // :start (the first day's beginning) and :fin (the last day's end).
    sql::Params Params() const;

    // The statements of the date tree: the distinct years, months and days with expenses in the
    // last 365 days, in ascending order.
    static QString YearsSql();
    static QString MonthsSql();
    static QString DaysSql();

private:
    TChargesPeriod(Level level, const DatePeriod& days) : level_(level), days_(days) {}

    Level level_;
    DatePeriod days_;
};

}  // namespace expenses
