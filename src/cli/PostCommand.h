#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// post FILE N: posts waybill N as the waybill window does, answering yes to both questions, and
// prints the stock every article of it has now. A receipt with lines lacking a quantity or a price
// is refused, naming them, unless --allow-incomplete says to post it as it is.
class PostCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("post"); }
    QString synopsis() const override { return QStringLiteral("post FILE N [--allow-incomplete]"); }
    QString summary() const override { return QStringLiteral("провести накладную с номером N"); }
    QString details() const override;
    QStringList flags() const override { return {QStringLiteral("allow-incomplete")}; }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
