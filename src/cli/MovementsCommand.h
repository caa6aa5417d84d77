#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// movements FILE --goods ID[,ID…] --from DD.MM.YYYY --to DD.MM.YYYY [--pdf OUT.pdf]: the goods
// movements of the catalogue's panel, printed as text and, with --pdf, as the panel's report.
class MovementsCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("movements"); }
    QString synopsis() const override {
        return QStringLiteral(
            "movements FILE --goods ID[,ID...] --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--pdf OUT.pdf]");
    }
    QString summary() const override { return QStringLiteral("движение товаров за период"); }
    QString details() const override;
    QStringList valueOptions() const override {
        return {QStringLiteral("goods"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("pdf")};
    }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
