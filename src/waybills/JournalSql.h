#pragma once

#include <QString>

#include "core/DatePeriod.h"

namespace waybills {

// The statements of the journal of waybills, in the program's SQL dialect. The window, the admin
// tool and the benchmark all read the journal through them.
namespace journal_sql {

// The period condition appended to each kind's select: from the start of the period up to, but not
// including, the start of the next one, whatever the time of day. Empty for no period. The dates
// are written as datevalue('dd.mm.yyyy') literals made from the period's numbers.
QString PeriodCondition(const DateNode& period);

// One row per waybill of the period, of all eight kinds, with the display texts of "from" and "to":
// data, idnakl, kind, done, otkogo, komu, idprsn, ordered by date and number. A receipt whose
// supplier is no supplier row, and a waybill whose place fields name no place, are not listed.
QString Statement(const DateNode& period);

// The three lists the date tree is built from: the years, the months of each year and the days of
// each month that have waybills (each in ascending order).
QString YearsStatement();
QString MonthsStatement();
QString DaysStatement();
// The day numbers (the stored date's whole part) that have waybills: what the tree looks at for days
// it does not have yet. Cheaper than the days list (one function per row instead of three).
QString DayNumbersStatement();

}  // namespace journal_sql
}  // namespace waybills
