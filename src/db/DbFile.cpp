#include "db/DbFile.h"

#include <QFile>
#include <QFileInfo>

namespace db {

bool DbFile::isDatabase(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    static const QByteArray header("SQLite format 3\0", 16);
    return f.read(16) == header;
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
