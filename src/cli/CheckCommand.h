#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// check FILE: the full integrity check of a database file, which also compares every index with
// its table. Prints «Файл в порядке» (exit 0) or what is damaged (exit 1). Writes nothing.
class CheckCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("check"); }
    QString synopsis() const override { return QStringLiteral("check FILE"); }
    QString summary() const override { return QStringLiteral("проверить целостность файла базы данных"); }
    QString details() const override;
    int run(const CommandArgs& args, QTextStream& out) override;

    static QString soundText() { return QStringLiteral("Файл в порядке"); }
};

}  // namespace cli
