#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// debts FILE: every buyer with the debt of the debtors list of the window "Безнал".
class DebtsCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("debts"); }
    QString synopsis() const override { return QStringLiteral("debts FILE"); }
    QString summary() const override {
        return QStringLiteral("долги покупателей, как в списке «Должники» окна «Безнал»");
    }
    QString details() const override;
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
