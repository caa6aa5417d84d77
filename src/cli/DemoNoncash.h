#pragma once

#include <QDate>
#include <QRandomGenerator>

#include "platform/sql/Connection.h"

namespace cli {

// The demo shop's non-cash ledger over its posted history: each buyer's sales and returns of the
// year are invoiced by quarter. The three older quarters' invoices are settled and closed, some
// paid in full, some leaving a debt or an overpayment that is moved to the next invoice by a debt
// transfer; the last quarter's invoices stay open, part paid; the sales of the last days are not
// invoiced yet. Invoices carry their text and, when closed, a power of attorney. Made through the
// same ledger the window uses; the same seed and day give the same ledger.
class DemoNoncash {
public:
    struct Summary {
        int invoices = 0;
        int closed = 0;
        int payments = 0;
        int transfers = 0;
    };
    // Adds `count` more buyers with requisites (special 3), so that a large shop has a few hundred of
    // them; their short names are unique.
    static void addBuyers(sql::Connection& c, int count, QRandomGenerator& random);

    static Summary fill(sql::Connection& c, QRandomGenerator& random,
                        const QDate& today = QDate::currentDate());
};

}  // namespace cli
