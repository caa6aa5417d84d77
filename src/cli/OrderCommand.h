#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// order FILE --weeks N [--xlsx OUT]: the order view's computation of the need for N weeks, printed
// article by article, and the order's spreadsheet.
class OrderCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("order"); }
    QString synopsis() const override { return QStringLiteral("order FILE --weeks N [--xlsx OUT.xlsx]"); }
    QString summary() const override { return QStringLiteral("заказ товаров по продажам за 1-4 недели"); }
    QString details() const override;
    QStringList valueOptions() const override { return {QStringLiteral("weeks"), QStringLiteral("xlsx")}; }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
