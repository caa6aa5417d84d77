#pragma once

#include "cli/AdminCommand.h"
#include "cli/DemoNoncash.h"
#include "cli/DemoShopBuilder.h"
#include "cli/DemoWaybills.h"

namespace cli {

// demo FILE [--goods N] [--waybills M] [--seed S]: a new database with a demo shop and its history.
class DemoCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("demo"); }
    QString synopsis() const override {
        return QStringLiteral("demo FILE [--goods N] [--waybills M] [--buyers B] [--seed S]");
    }
    QString summary() const override {
        return QStringLiteral("создать базу данных демонстрационного магазина");
    }
    QString details() const override;
    QStringList valueOptions() const override {
        return {QStringLiteral("goods"), QStringLiteral("waybills"), QStringLiteral("buyers"),
                QStringLiteral("seed")};
    }
    int run(const CommandArgs& args, QTextStream& out) override;

    struct Summary {
        DemoShopBuilder::Summary shop;
        DemoWaybills::Summary waybills;
        int expenses = 0;
        DemoNoncash::Summary noncash;
        int payOrders = 0;
    };
    // Creates the file with the demo shop and `waybills` waybills of its history (with them, a year of
    // expenses); a file that fails
    // half-way is removed again.
    static Summary createDemo(const QString& path, DemoShopBuilder::Options options, int waybills = 0,
                              int buyers = 0);
    static QString describe(const Summary& s);
};

}  // namespace cli
