#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "platform/sql/Connection.h"

struct pg_conn;

namespace sql {

// True when what the user points the program at is a PostgreSQL server rather than a database file:
// an address "postgresql://…" (or "postgres://…") or a service of pg_service.conf ("service=NAME").
bool isServerAddress(const QString& target);

// The address as it may be shown: any password written into it is replaced by "***".
QString displayAddress(const QString& address);

// One session with a PostgreSQL server through libpq: statements already written for the server (the
// PostgreSQL text of the translator), named parameters (:name) bound by their Qt type, rows read into
// the same values the SQLite connection gives (integers as qlonglong, other numbers as double, a truth
// value as 1/0). A password is never taken from the program: libpq reads it from PostgreSQL's own
// password file (~/.pgpass) or service file. Failures raise EDatabaseError with a Russian message
// (EDatabaseBusy when a lock was not granted in time).
class PostgresSession {
public:
    // Connects; raises EDatabaseError for a bad address, a server that does not answer, a missing
    // or wrong password, a database that does not exist.
    static std::unique_ptr<PostgresSession> open(const QString& address);
    ~PostgresSession();
    PostgresSession(const PostgresSession&) = delete;
    PostgresSession& operator=(const PostgresSession&) = delete;

    // Runs one statement; fills out (when given) with its rows. Returns the number of rows changed.
    int run(const QString& serverSql, const Params& params, ResultSet* out,
            const QString& shownStatement = {});
    // Runs text without parameters (several statements allowed).
    void exec(const QString& serverSql);

    // How long a statement waits for a row or table lock before it fails with EDatabaseBusy.
    void setLockTimeout(int milliseconds);

    const QString& address() const { return address_; }

private:
    PostgresSession() = default;
    // The declared types of a result's columns, as the SQLite connection names them ("DATETIME" for
    // day numbers), looked up once per table.
    QString declaredType(unsigned tableOid, int column, unsigned typeOid);

    pg_conn* conn_ = nullptr;
    QString address_;
    QHash<quint64, QString> declared_;
};

}  // namespace sql
