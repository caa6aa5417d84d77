#include "expenses/ChargesPeriod.h"

#include "expenses/Calc.h"

namespace expenses {

QDate TChargesPeriod::last() const {
    switch (level_) {
        case Level::Year:
            return QDate(first_.year(), 12, 31);
        case Level::Month:
            return QDate(first_.year(), first_.month(), first_.daysInMonth());
        case Level::Day:
            break;
    }
    return first_;
}

QString TChargesPeriod::Sql() const {
    const QString where = QStringLiteral(" from Charges where (data >= :start) and (data <= :fin)");
    if (isDay())
        return QStringLiteral("select idch, data, name, suma") + where + QStringLiteral(" order by idch");
    return QStringLiteral("select name, Sum(suma) as suma") + where +
           QStringLiteral(" group by name order by name");
}

sql::Params TChargesPeriod::Params() const {
    return {{QStringLiteral("start"), QDateTime(first_, QTime(0, 0))},
            {QStringLiteral("fin"), PeriodEnd(last())}};
}

QString TChargesPeriod::YearsSql() {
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
