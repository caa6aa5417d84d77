#pragma once

#include <QHash>
#include <QRandomGenerator>
#include <QString>

#include "platform/sql/Connection.h"

namespace cli {

// Fills an empty database of the current structure with a demo shop: the section tree, units,
// articles with purchase and retail prices and stock in the shop and the warehouse, the own firm,
// suppliers, buyers and staff. Everything goes in in one transaction. The same seed gives the same
// shop.
class DemoShopBuilder {
public:
    struct Options {
        int goods = 300;
        quint32 seed = 1;
    };
    struct Summary {
        int sections = 0;
        int units = 0;
        int goods = 0;
        int counterparties = 0;
        int persons = 0;
    };

    DemoShopBuilder(sql::Connection& c, Options options) : c_(c), options_(options), random_(options.seed) {}
    Summary build();

    // A 13-digit EAN barcode with its check digit, used as the catalogue number.
    static QString ean13(QRandomGenerator& random);

private:
    void writeUnits();
    void writeSections();
    void writeGoods();

    sql::Connection& c_;
    Options options_;
    QRandomGenerator random_;
    Summary summary_;
    QHash<QString, qint64> unitIds_;
    std::vector<qint64> sectionIds_;  // per entry of the catalogue
};

}  // namespace cli
