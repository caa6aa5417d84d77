#pragma once

#include <QString>

namespace cli {

// The file a command is to write: refused (EUsage with a Russian message) when it is the open
// database itself, a folder, or lies in a folder that does not exist.
void CheckOutputPath(const QString& output, const QString& databasePath);

}  // namespace cli
