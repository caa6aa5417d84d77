#pragma once

#include <QDate>

#include "platform/sql/Connection.h"

namespace cli {

// The demo shop's payment orders of the last months: the own firm pays its suppliers for goods, the
// simplified tax to the tax office and the insurance contributions to the social fund. The same
// day gives the same orders.
class DemoPayOrders {
public:
    // Writes the orders in one transaction; returns how many (0 without an own firm).
    static int fill(sql::Connection& c, const QDate& today = QDate::currentDate());
};

}  // namespace cli
