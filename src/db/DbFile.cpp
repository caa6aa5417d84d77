#include "db/DbFile.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace db {

bool DbFile::isDatabase(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) return false;
    // The header is read through SQLite's own file handle. Opening and closing the file any other
    // way would drop the locks this process holds on it through its open connections, and another
    // copy of the program closing the file could then take the file for its own and delete the
    // write-ahead log this process still writes to.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_file* file = nullptr;
    char header[16] = {};
    const bool read = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
                      file && file->pMethods &&
                      file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK;
    sqlite3_close(db);
    return read && std::memcmp(header, "SQLite format 3\0", sizeof header) == 0;
}

QString DbFile::notFoundMessage(const QString& path) {
    return QStringLiteral("Файл базы данных «%1» не найден").arg(path);
}

QString DbFile::notDatabaseMessage(const QString& path) {
    return QStringLiteral("Файл «%1» не является базой данных").arg(path);
}

sql::ConnectionPtr DbFile::open(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) throw sql::EDatabaseError(notFoundMessage(path));
    if (!isDatabase(path)) throw sql::EDatabaseError(notDatabaseMessage(path));
    return sql::Connection::open(path, sql::Connection::OpenMode::MustExist);
}

void DbFile::remove(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

}  // namespace db
