#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/Currency.h"

namespace noncash {

// The money of one waybill or invoice line: price × amount rounded to four decimals, half to even,
// exactly as the database's CCur rounds it, so a sum made here and one made by a statement agree to
// the last ten-thousandth. Null price or amount count as 0.
Currency LineSum(const QVariant& price, const QVariant& amount);

// The same amount inside a statement, as a whole number of ten-thousandths; a Sum over it is exact
// (integers), where a Sum over price × amount would add binary fractions.
QString SqlLineUnits(const QString& price, const QString& amount);
// A money column as whole ten-thousandths.
QString SqlMoneyUnits(const QString& column);
// The value of a Sum over SqlLineUnits or SqlMoneyUnits (null: 0).
Currency FromUnits(const QVariant& units);

// Money the user typed or a field holds, kept to four decimals; raises ENonCashError with a Russian
// message for text, infinities and amounts beyond what a shop's ledger can hold.
Currency CheckedMoney(const QVariant& value);

// The list of line keys inside "in (…)": every id followed by a comma ("12,15,19,"). It is made of
// integers only, so nothing typed can reach the statement.
QString IdListText(const QList<int>& ids);

// A sum as the admin tool and the balance edit write it: two decimals and a decimal point.
QString PointText(Currency value);

}  // namespace noncash
