#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// post FILE N: posts waybill N as the waybill window does, answering yes to both questions, and
// prints the stock every article of it has now.
class PostCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("post"); }
    QString synopsis() const override { return QStringLiteral("post FILE N"); }
    QString summary() const override { return QStringLiteral("провести накладную с номером N"); }
    QString details() const override;
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
