#pragma once

#include <QRandomGenerator>

#include "platform/sql/Connection.h"

namespace cli {

// The own firm, suppliers, buyers, recipients of mandatory payments and staff of the demo shop,
// with complete requisites (tax, registration and bank numbers carry correct check digits).
class DemoPartners {
public:
    struct Counts {
        int counterparties = 0;
        int persons = 0;
    };
    static Counts write(sql::Connection& c, QRandomGenerator& random);

    // Tax numbers with their check digits: 10 digits for a company, 12 for a sole trader.
    static QString companyInn(QRandomGenerator& random);
    static QString soleTraderInn(QRandomGenerator& random);
    // State registration numbers: 13 digits (company), 15 digits (sole trader).
    static QString ogrn(QRandomGenerator& random);
    static QString ogrnip(QRandomGenerator& random);
};

}  // namespace cli
