#pragma once

#include <QDate>
#include <QString>

namespace waybills {

// A node of the journal's date tree: a year (month and day 0), a month of a year (day 0) or a day.
// A period with no year is no period: every waybill.
struct JournalPeriod {
    int year = 0;
    int month = 0;
    int day = 0;

    bool isAll() const { return year <= 0; }
    // The first day of the period and the first day after it; both invalid for no period.
    QDate start() const;
    QDate next() const;
    bool operator==(const JournalPeriod&) const = default;
};

// The statements of the journal of waybills, in the program's SQL dialect. The window, the admin
// tool and the benchmark all read the journal through them.
namespace journal_sql {

// The period condition appended to each kind's select: from the start of the period up to, but not
// including, the start of the next one, whatever the time of day. Empty for no period. The dates
// are written as datevalue('dd.mm.yyyy') literals made from the period's numbers.
QString PeriodCondition(const JournalPeriod& period);

// One row per waybill of the period, of all eight kinds, with the display texts of "from" and "to":
// data, idnakl, kind, done, otkogo, komu, idprsn, ordered by date and number. A receipt whose
// supplier is no supplier row, and a waybill whose place fields name no place, are not listed.
QString Statement(const JournalPeriod& period);

// The three lists the date tree is built from: the years, the months of each year and the days of
// each month that have waybills (each in ascending order).
QString YearsStatement();
QString MonthsStatement();
QString DaysStatement();
// The day numbers (the stored date's whole part) that have waybills: what the tree looks at for days
// it does not have yet. Cheaper than the days list (one function per row instead of three).
QString DayNumbersStatement();

// "Январь" … "Декабрь"; "нет данных" for any other number.
QString MonthName(int month);

}  // namespace journal_sql
}  // namespace waybills
