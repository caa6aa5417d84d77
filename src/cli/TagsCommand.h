#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// tags FILE (--marked | --waybill N [--changed]) -o OUT.pdf: the price tag sheets as a PDF.
class TagsCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("tags"); }
    QString synopsis() const override {
        return QStringLiteral("tags FILE (--marked | --waybill N [--changed]) -o OUT.pdf");
    }
    QString summary() const override { return QStringLiteral("ценники в PDF"); }
    QString details() const override;
    QStringList valueOptions() const override { return {QStringLiteral("waybill"), QStringLiteral("o")}; }
    QStringList flags() const override { return {QStringLiteral("marked"), QStringLiteral("changed")}; }
    int run(const CommandArgs& args, QTextStream& out) override;
};

// pricelist FILE -o OUT.pdf: the price list of every section as a PDF.
class PriceListCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("pricelist"); }
    QString synopsis() const override { return QStringLiteral("pricelist FILE -o OUT.pdf"); }
    QString summary() const override { return QStringLiteral("прайс-лист в PDF"); }
    QString details() const override;
    QStringList valueOptions() const override { return {QStringLiteral("o")}; }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
