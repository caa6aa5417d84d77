/*
 * Creates a new database file of the current structure in its own temporary folder and keeps a
 * connection to it open. open gives more connections to the same file, and addRekvizit inserts a
 * counterparty row directly in SQL, returning its generated id.
 */
#include "CounterpartyDb.h"

#include "db/DatabaseCreator.h"

CounterpartyDb::CounterpartyDb() {
    db::DatabaseCreator::createNew(path(), QStringLiteral(TOVARIX_FILE_VERSION));
    connection = open();
}

QString CounterpartyDb::path() const { return dir_.filePath(QStringLiteral("shop.db")); }

sql::ConnectionPtr CounterpartyDb::open() const { return sql::Connection::open(path()); }

qint64 CounterpartyDb::addRekvizit(int special, const QVariant& nik, const QVariant& name) {
    connection->execute(QStringLiteral("insert into Rekvizit (special, nik, name) values (:s, :nik, :name)"),
                        {{QStringLiteral("s"), special}, {QStringLiteral("nik"), nik}, {QStringLiteral("name"), name}});
    return connection->lastInsertId();
}
