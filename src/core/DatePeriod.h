#pragma once

#include <QDate>
#include <QDateTime>

// A period of whole days, the one the date trees, the journal, the expenses, the profit, the goods
// movements and the stock-sum history all choose and read. `start` and `end` are days, the end day
// included; both null is no period.
//
// The whole last day: a period runs from the start day's midnight up to, but not including, the
// midnight after its end day, so a record stored at 23:59:59 of the end day is in it. A statement
// written with "<" binds or writes `nextDayStart()`; one written with "<=" or "between" binds
// `lastInstant()`, the same bound one millisecond earlier (the finest time a stored date keeps).
struct DatePeriod {
    QDate start;
    QDate end;

    static DatePeriod ofYear(int year) { return {QDate(year, 1, 1), QDate(year, 12, 31)}; }
    static DatePeriod ofMonth(int year, int month);
    static DatePeriod ofDay(const QDate& day) { return {day, day}; }

    bool isNull() const { return start.isNull() && end.isNull(); }
    QDateTime startTime() const { return QDateTime(start, QTime(0, 0)); }
    QDateTime nextDayStart() const { return QDateTime(end.addDays(1), QTime(0, 0)); }
    QDateTime lastInstant() const { return QDateTime(end, QTime(23, 59, 59, 999)); }
    bool operator==(const DatePeriod&) const = default;
};

// A node of a year / month / day tree: a year (month and day 0), a month of a year (day 0) or a day.
// A node with no year is no node: every date.
struct DateNode {
    int year = 0;
    int month = 0;
    int day = 0;

    static DateNode ofDay(const QDate& d) { return {d.year(), d.month(), d.day()}; }

    bool isAll() const { return year <= 0; }
    bool isYear() const { return year > 0 && month <= 0; }
    bool isMonth() const { return year > 0 && month > 0 && day <= 0; }
    bool isDay() const { return year > 0 && month > 0 && day > 0; }
    // The days the node stands for; a null period for no node.
    DatePeriod period() const;
    // The first day of the node and the first day after it; both invalid for no node.
    QDate start() const { return period().start; }
    QDate next() const;
    bool operator==(const DateNode&) const = default;
};
