#pragma once

#include <QString>
#include <memory>

#include "platform/sql/Connection.h"
#include "platform/sql/PostgresSession.h"
#include "platform/sql/Translation.h"

namespace sql {

// A shop's database on a PostgreSQL server, worked with as the file is: statements in the Jet dialect
// (translated for the server), the program's binding of dates, Yes/No and money, the same result
// values, the same Russian messages.
//
// Writers take turns as on the file: a transaction that writes first takes the database's one
// writer lock (a transaction-level advisory lock), so a posting re-reads its waybill knowing no
// other workstation changes it until it commits; a lock not granted within the busy timeout fails
// with EDatabaseBusy. Readers never wait. The posting moment is the server's clock (Now() on the
// server is the moment the transaction began).
class PgEngine {
public:
    // Connects (see PostgresSession::open for the messages).
    static std::unique_ptr<PgEngine> open(const QString& address);

    ResultSet select(const QString& jetSql, const Params& params = {});
    int execute(const QString& jetSql, const Params& params = {});
    QVariant scalar(const QString& jetSql, const Params& params = {});
    // Server text as it is (structure statements; several separated by ';' when without parameters).
    void executeNative(const QString& serverSql, const Params& params = {});
    // Rows of one statement in the server's own text (the catalogue).
    ResultSet selectNative(const QString& serverSql, const Params& params = {});
    bool hasStoredQuery(const QString& name);

    // Transactions nest by depth as on the file; the outermost begin takes the writer lock.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

    // The counter value given to the row inserted last in this session (0 when none).
    qint64 lastInsertId();
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeout_; }

    PostgresSession& session() { return *session_; }
    QString address() const { return session_->address(); }

    // The key of the writer lock (pg_advisory_xact_lock); the same for every program of the shop.
    static constexpr qint64 kWriterLock = 0x546F7661726978;  // "Tovarix"

private:
    explicit PgEngine(std::unique_ptr<PostgresSession> s) : session_(std::move(s)) {}
    int run(const Translation& t, const QString& jetSql, const Params& params, ResultSet* out, int depth = 0);
    int runMultiTableUpdate(const Translation& t, const QString& jetSql, const Params& params);
    QString storedSelect(const QString& name);
    void takeWriterLock();

    std::unique_ptr<PostgresSession> session_;
    int depth_ = 0;
    bool rollbackOnly_ = false;
    bool writerLock_ = false;
    int busyTimeout_ = 5000;
};

// Gives the result columns the letter case the statement wrote them in (the server folds unquoted
// names to lower case; the program reads "ID" where it selected "as ID").
void restoreColumnSpelling(QStringList& columns, const QString& jetSql);

}  // namespace sql
