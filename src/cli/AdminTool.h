#pragma once

#include <QStringList>
#include <QTextStream>
#include <memory>
#include <vector>

#include "cli/AdminCommand.h"

namespace cli {

// The admin tool tovarix-admin: picks the command, shows help, turns failures into a message on
// standard error and a non-zero exit code (1 for a failure, 2 for wrong usage).
class AdminTool {
public:
    AdminTool(QTextStream& out, QTextStream& err);
    ~AdminTool();
    // args without the program name.
    int run(const QStringList& args);
    QString usage() const;

private:
    AdminCommand* find(const QString& name) const;
    QString commandHelp(const AdminCommand& c) const;

    QTextStream& out_;
    QTextStream& err_;
    std::vector<std::unique_ptr<AdminCommand>> commands_;
};

}  // namespace cli
