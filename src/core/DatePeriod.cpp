/*
 * Turns months and year/month/day tree nodes into periods of whole days.
 */
#include "core/DatePeriod.h"

DatePeriod DatePeriod::ofMonth(int year, int month) {
    const QDate first(year, month, 1);
    return {first, QDate(year, month, first.daysInMonth())};
}

DatePeriod DateNode::period() const {
    if (isAll()) return {};
    // The tests run from coarsest to finest, so a node with a month and no day is a month whose
    // end is its last day, and next gives the first day of the following month.
    if (month <= 0) return DatePeriod::ofYear(year);
    if (day <= 0) return DatePeriod::ofMonth(year, month);
    return DatePeriod::ofDay(QDate(year, month, day));
}

QDate DateNode::next() const {
    const DatePeriod p = period();
    return p.isNull() ? QDate() : p.end.addDays(1);
}
