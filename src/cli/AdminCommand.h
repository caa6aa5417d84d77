#pragma once

#include <QString>
#include <QTextStream>

#include "cli/CommandArgs.h"

namespace cli {

// One command of the admin tool. run() returns the exit code; a failure raises an Exception whose
// message goes to standard error (exit code 1), wrong usage raises EUsage (exit code 2).
class AdminCommand {
public:
    virtual ~AdminCommand() = default;
    virtual QString name() const = 0;
    // "create FILE [--old-structure]"
    virtual QString synopsis() const = 0;
    // One line for the list of commands.
    virtual QString summary() const = 0;
    // The full text of "COMMAND --help" after the synopsis.
    virtual QString details() const = 0;
    virtual QStringList valueOptions() const { return {}; }
    virtual QStringList flags() const { return {}; }
    virtual int run(const CommandArgs& args, QTextStream& out) = 0;
};

}  // namespace cli
