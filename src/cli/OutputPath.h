#pragma once

#include <QString>

namespace cli {

// The file a command is to write: refused (EUsage with a Russian message) for an empty name and for
// whatever outputFileProblem refuses (the database or its companions however spelt, a folder, a
// missing or read-only folder).
void CheckOutputPath(const QString& output, const QString& databasePath);

}  // namespace cli
