/*
 * Runs the Person table's SQL over a shared connection. list reads id and name in the order of
 * listQuery; add, rename and remove write through bound parameters, with names cut to kNameLength.
 * Connection errors are not caught here and reach the caller.
 */
#include "counterparties/PersonStore.h"

namespace counterparties {

TPersonStore::TPersonStore(sql::ConnectionPtr connection) : connection_(std::move(connection)) {}

std::vector<PersonRow> TPersonStore::list() {
    std::vector<PersonRow> persons;
    const sql::ResultSet rs = connection_->select(listQuery());
    // Columns are read by position: 0 is idprsn and 1 is name, the column order of listQuery.
    for (const QVariantList& row : rs.rows) persons.push_back({row[0].toLongLong(), row[1].toString()});
    return persons;
}

qint64 TPersonStore::add(const QString& name) {
    connection_->execute(QStringLiteral("insert into Person (name) values (:name)"),
                         {{QStringLiteral("name"), name.left(kNameLength)}});
    // Read immediately after the insert, so it is the new row's id.
    return connection_->lastInsertId();
}

void TPersonStore::rename(qint64 idprsn, const QString& name) {
    connection_->execute(
        QStringLiteral("update Person set name=:name where idprsn=:idprsn"),
        {{QStringLiteral("name"), name.left(kNameLength)}, {QStringLiteral("idprsn"), idprsn}});
}

void TPersonStore::remove(qint64 idprsn) {
    connection_->execute(QStringLiteral("delete from Person where idprsn=:idprsn"),
                         {{QStringLiteral("idprsn"), idprsn}});
}

}  // namespace counterparties
