/*
 * Checks output paths: outputFileProblem refuses a target that names an open database file or its
 * -wal, -shm or -journal companions, a folder, or a place whose folder is missing or not writable.
 * Connections record their files in a process-wide table, counted per absolute path under
 * openMutex, through registerDatabaseFile and unregisterDatabaseFile. databaseBehind compares a
 * target with that table both by resolved path and by device and inode. fileErrorText turns errno
 * values into the user's wording for the messages.
 */
#include "platform/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <optional>

namespace {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const QString& path) {
    struct stat st {};
    // A missing or empty path yields no id, so such a file can be matched only by its path.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The path with every symbolic link resolved, also for a file that does not exist yet (its folder is
// resolved) and for a link that points nowhere (its target is resolved).
QString resolved(const QString& path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Only a link whose target is missing is followed here, at most 16 hops, so a chain of
    // dangling links or a loop cannot run forever. Existing targets are left to canonicalFilePath.
    for (int depth = 0; depth < 16 && info.isSymLink() && !info.exists(); ++depth) {
        QString target = info.symLinkTarget();
        if (target.isEmpty()) break;
        info = QFileInfo(QDir::cleanPath(target));
    }
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // When even the folder is missing, the cleaned absolute path is the only spelling left to
    // compare.
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

struct OpenDatabase {
    int count = 0;
    QString path;  // as registered, made absolute
    std::optional<FileId> id;
};

QMutex openMutex;
QHash<QString, OpenDatabase>& openDatabases() {
    static QHash<QString, OpenDatabase> files;
    return files;
}

// The empty suffix makes the database file itself one of the names compared.
const char* const kCompanions[] = {"", "-wal", "-shm", "-journal"};

// The open database `target` is, or one of its companions; empty when none.
QString databaseBehind(const QString& target) {
    std::vector<OpenDatabase> open;
    {
        QMutexLocker lock(&openMutex);
        // The table is copied under the lock, and the slower file-system checks run after the lock
        // is released.
        for (const OpenDatabase& d : openDatabases()) open.push_back(d);
    }
    if (open.empty()) return {};
    const QString targetPath = resolved(target);
    const std::optional<FileId> targetId = fileId(target);
    for (const OpenDatabase& d : open) {
        if (targetId && d.id && *targetId == *d.id) return d.path;
        // The engine keeps its companions beside the file it opened, and beside the file a link
        // leads to: both spellings are compared.
        for (const QString& base : {d.path, resolved(d.path)}) {
            for (const char* suffix : kCompanions) {
                const QString companion = base + QLatin1String(suffix);
                if (resolved(companion) == targetPath) return d.path;
                if (targetId && fileId(companion) == targetId) return d.path;
            }
        }
    }
    return {};
}

}  // namespace

void registerDatabaseFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&openMutex);
    OpenDatabase& d = openDatabases()[absolute];
    d.path = absolute;
    // The device and inode are taken only at the first registration. A file that does not exist
    // yet then has no id and is matched by path alone.
    if (d.count++ == 0) d.id = fileId(absolute);
}

void unregisterDatabaseFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&openMutex);
    auto it = openDatabases().find(absolute);
    // Unregistering a path that was never registered does nothing; an entry is removed once its
    // count reaches zero.
    if (it != openDatabases().end() && --it->count <= 0) openDatabases().erase(it);
}

QString fileErrorText(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав доступа");
        case ENOENT:
            return QStringLiteral("нет такого файла или папки");
        case ENOTDIR:
            return QStringLiteral("часть пути не является папкой");
        case EISDIR:
            return QStringLiteral("это папка, а не файл");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("на диске нет места");
        case EROFS:
            return QStringLiteral("диск доступен только для чтения");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя файла");
        case EEXIST:
            return QStringLiteral("файл уже существует");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("файл занят другой программой");
        case EIO:
            return QStringLiteral("ошибка чтения или записи диска");
        case ELOOP:
            return QStringLiteral("слишком много символических ссылок в пути");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("открыто слишком много файлов");
        case 0:
            return QStringLiteral("причина неизвестна");
        default:
            return QStringLiteral("системная ошибка %1").arg(errorNumber);
    }
}

QString outputFileProblem(const QString& target) {
    // A blank or whitespace-only name is refused before any file-system call.
    if (target.trimmed().isEmpty()) return QStringLiteral("Не задано имя файла для записи");
    const QString native = QDir::toNativeSeparators(target);
    // The database check comes first, so a database file is reported as such even where later
    // checks would also fail.
    const QString database = databaseBehind(target);
    if (!database.isEmpty())
        return QStringLiteral(
                   "Файл «%1» — это открытая база данных «%2» или её служебный файл. Запись в него "
                   "уничтожила бы данные магазина; ничего не записано. Выберите другое имя файла.")
            .arg(native, QDir::toNativeSeparators(database));
    const QFileInfo info(target);
    if (info.isDir())
        return QStringLiteral("«%1» — это папка, а не файл; ничего не записано. Укажите имя файла.")
            .arg(native);
    const QString folder = info.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return QStringLiteral("Не удалось записать файл «%1»: папка «%2» не существует.")
            .arg(native, QDir::toNativeSeparators(folder));
    if (!folderInfo.isDir())
        return QStringLiteral("Не удалось записать файл «%1»: «%2» не является папкой.")
            .arg(native, QDir::toNativeSeparators(folder));
    // The file is written beside its target and then moved over it: the folder must be writable.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Не удалось записать файл «%1» в папку «%2»: %3.")
            .arg(native, QDir::toNativeSeparators(folder), fileErrorText(errno));
    return {};
}

void requireOutputFile(const QString& target) {
    const QString problem = outputFileProblem(target);
    if (!problem.isEmpty()) throw EOutputFile(problem);
}
