#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// reprice FILE --goods ID[,ID…] --kind price|markup|zak --percent P [--no-round]: the catalogue's
// price change of the articles, printed article by article.
class RepriceCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("reprice"); }
    QString synopsis() const override {
        return QStringLiteral(
            "reprice FILE --goods ID[,ID...] --kind price|markup|zak --percent P [--no-round]");
    }
    QString summary() const override { return QStringLiteral("изменение цен выбранных товаров"); }
    QString details() const override;
    QStringList valueOptions() const override {
        return {QStringLiteral("goods"), QStringLiteral("kind"), QStringLiteral("percent")};
    }
    QStringList flags() const override { return {QStringLiteral("no-round")}; }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
