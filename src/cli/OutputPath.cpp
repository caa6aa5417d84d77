#include "cli/OutputPath.h"

#include <QDir>
#include <QFileInfo>

#include "cli/CommandArgs.h"

namespace cli {

void CheckOutputPath(const QString& output, const QString& databasePath) {
    if (output.trimmed().isEmpty()) throw EUsage(QStringLiteral("Не задан файл для записи"));
    const QFileInfo out(output);
    const QFileInfo db(databasePath);
    if (out.exists() && db.exists() && out.canonicalFilePath() == db.canonicalFilePath())
        throw EUsage(QStringLiteral("Файл для записи совпадает с файлом базы данных: %1").arg(output));
    if (out.isDir()) throw EUsage(QStringLiteral("Указана папка, а не файл: %1").arg(output));
    if (!out.absoluteDir().exists())
        throw EUsage(QStringLiteral("Папка для записи не существует: %1").arg(out.absolutePath()));
}

}  // namespace cli
