/*
 * Looks for a database file delivered beside the program: the first name in alphabetical order
 * with the schema's suffix in the given folder, else in its DB subfolder. Tests swap the folder
 * through a process-wide override.
 */
#include "db/DbFileFinder.h"

#include <QCoreApplication>
#include <QDir>

#include "db/Schema.h"

namespace db {

namespace {
// A function-local static, so the override exists at first use; an empty value means the running
// program's folder.
QString& programDirOverride() {
    static QString dir;
    return dir;
}

QString firstDbFile(const QDir& dir) {
    const QStringList names =
        dir.entryList({QStringLiteral("*.") + Schema::fileSuffix()}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.first());
}
}  // namespace

QString DbFileFinder::FindDbFile(const QString& programDir) {
    if (programDir.isEmpty()) return {};
    const QDir dir(programDir);
    const QString found = firstDbFile(dir);
    if (!found.isEmpty()) return found;
    return firstDbFile(QDir(dir.filePath(QStringLiteral("DB"))));
}

QString DbFileFinder::programDir() {
    return programDirOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programDirOverride();
}

void DbFileFinder::setProgramDirForTests(const QString& dir) {
    programDirOverride() = dir;
}

}  // namespace db
