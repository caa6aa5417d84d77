#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// create FILE: a new empty database of the current structure (or of the older one, for tests of
// the upgrade).
class CreateCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("create"); }
    QString synopsis() const override { return QStringLiteral("create FILE [--old-structure]"); }
    QString summary() const override { return QStringLiteral("создать новую пустую базу данных"); }
    QString details() const override;
    QStringList flags() const override { return {QStringLiteral("old-structure")}; }
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
