#pragma once

#include <QDate>

#include "cli/AdminCommand.h"

namespace cli {

// profit FILE --from DD.MM.YYYY --to DD.MM.YYYY: the figures of the profit window for the period.
class ProfitCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("profit"); }
    QString synopsis() const override {
        return QStringLiteral("profit FILE --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ");
    }
    QString summary() const override { return QStringLiteral("прибыль за период, как в окне «Прибыль»"); }
    QString details() const override;
    QStringList valueOptions() const override { return {QStringLiteral("from"), QStringLiteral("to")}; }
    int run(const CommandArgs& args, QTextStream& out) override;

    // A day written as DD.MM.YYYY; raises EUsage naming the option otherwise.
    static QDate parseDay(const CommandArgs& args, const QString& option);
};

}  // namespace cli
