#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// upgrade FILE: brings the file to the current structure, as the program's upgrade does.
class UpgradeCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("upgrade"); }
    QString synopsis() const override { return QStringLiteral("upgrade FILE"); }
    QString summary() const override { return QStringLiteral("обновить структуру базы данных"); }
    QString details() const override;
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
