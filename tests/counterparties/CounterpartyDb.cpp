#include "CounterpartyDb.h"

#include <QSqlQuery>

CounterpartyDb::CounterpartyDb() {
    connection = sql::Connection::open(path(), sql::Connection::OpenMode::CreateIfMissing);
    QSqlQuery q(connection->database());
    q.exec(QStringLiteral(
        "create table Rekvizit (idr integer primary key autoincrement, name varchar(255), nik varchar(50), "
        "okpo varchar(50), rs varchar(50), svid varchar(50), inn varchar(50), adr varchar(255), tel varchar(255), "
        "mfo varchar(50), bank varchar(255), special integer, gosreg varchar(255), note text)"));
    q.exec(QStringLiteral("create table Person (idprsn integer primary key autoincrement, name varchar(255))"));
}

QString CounterpartyDb::path() const { return dir_.filePath(QStringLiteral("shop.db")); }

sql::ConnectionPtr CounterpartyDb::open() const { return sql::Connection::open(path()); }

qint64 CounterpartyDb::addRekvizit(int special, const QVariant& nik, const QVariant& name) {
    connection->execute(QStringLiteral("insert into Rekvizit (special, nik, name) values (:s, :nik, :name)"),
                        {{QStringLiteral("s"), special}, {QStringLiteral("nik"), nik}, {QStringLiteral("name"), name}});
    return connection->lastInsertId();
}
