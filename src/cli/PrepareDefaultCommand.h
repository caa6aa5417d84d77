#pragma once

#include "cli/AdminCommand.h"

namespace cli {

// prepare-default FILE: the demo database the program starts with on a fresh machine.
class PrepareDefaultCommand : public AdminCommand {
public:
    QString name() const override { return QStringLiteral("prepare-default"); }
    QString synopsis() const override { return QStringLiteral("prepare-default FILE"); }
    QString summary() const override {
        return QStringLiteral("создать демонстрационную базу, если ее нет, и выбрать ее в программе");
    }
    QString details() const override;
    int run(const CommandArgs& args, QTextStream& out) override;
};

}  // namespace cli
