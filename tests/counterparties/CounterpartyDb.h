#pragma once

#include <QTemporaryDir>

#include "platform/sql/Connection.h"

// A database file of the current structure in a temporary folder, for the counterparty tests.
class CounterpartyDb {
public:
    CounterpartyDb();
    QString path() const;
    sql::ConnectionPtr open() const;
    sql::ConnectionPtr connection;

    // A counterparty row written directly, as another program or an older version could have left it.
    qint64 addRekvizit(int special, const QVariant& nik, const QVariant& name);

private:
    QTemporaryDir dir_;
};
