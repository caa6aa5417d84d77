#include "cli/OutputPath.h"

#include "cli/CommandArgs.h"
#include "platform/OutputFile.h"

namespace cli {

void CheckOutputPath(const QString& output, const QString& databasePath) {
    if (output.trimmed().isEmpty()) throw EUsage(QStringLiteral("Не задан файл для записи"));
    // The command's database counts as open whether or not its connection is open yet, so the one
    // check of outputs sees it however the two paths are spelt.
    registerDatabaseFile(databasePath);
    const QString problem = outputFileProblem(output);
    unregisterDatabaseFile(databasePath);
    if (!problem.isEmpty()) throw EUsage(problem);
}

}  // namespace cli
