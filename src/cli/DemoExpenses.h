#pragma once

#include <QDate>
#include <QRandomGenerator>

#include "platform/sql/Connection.h"

namespace cli {

// A year of the demo shop's expenses, dated over the twelve months up to `today`: the rent once a
// month, wages twice a month (advance and balance), electricity, water, rubbish removal, the
// telephone and internet, the bank's fee and the security service monthly; transport, packaging
// and household needs several times a month; repairs now and then; the simplified tax quarterly.
// Amounts are in roubles, as a small shop of this size pays them. The same seed and day give the
// same expenses.
class DemoExpenses {
public:
    // Writes the expenses in one transaction; returns how many.
    static int fill(sql::Connection& c, QRandomGenerator& random, const QDate& today = QDate::currentDate());
};

}  // namespace cli
