#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sql/DatabaseError.h"

struct sqlite3;

namespace sql {

class StatementCache;
struct Translation;

// Named parameters: key without the colon ("idnakl") -> value. A null QVariant binds NULL. Dates
// (QDate, QDateTime) bind as day numbers, bool as -1/0, Currency as its amount.
using Params = QVariantMap;

// Rows of a select, read completely before the call returns (so a writer on the same file is
// never blocked by a half-read statement).
struct ResultSet {
    QStringList columns;        // as the engine names them (alias or column name)
    QStringList declaredTypes;  // declared column types where the engine knows them, else empty
    std::vector<QVariantList> rows;

    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    bool isEmpty() const { return rows.empty(); }
    int size() const { return int(rows.size()); }
    QVariant value(int row, const QString& column) const;
};

// One open database file. Every statement passes through the Jet dialect translator before it
// reaches the engine, so callers write their SQL in the dialect the business rules are written in.
// select, execute, scalar and forEachRow run exactly one statement: a text with a second one is
// refused before anything runs. Failures of the engine raise EDatabaseError with the message of
// EngineError.h.
class Connection {
public:
    // MustExist and CreateIfMissing open for reading and writing (and switch the file to the
    // write-ahead log); ReadOnly reads an existing file and never creates or changes anything.
    enum class OpenMode { MustExist, CreateIfMissing, ReadOnly };

    // Opens the file; raises EDatabaseError when it cannot be opened (missing file with MustExist
    // or ReadOnly, not a database, locked).
    static std::shared_ptr<Connection> open(const QString& filePath, OpenMode mode = OpenMode::MustExist);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString filePath() const { return filePath_; }
    QSqlDatabase database() const;
    sqlite3* handle() const { return db_; }

    ResultSet select(const QString& jetSql, const Params& params = {});
    // Runs a statement that changes data; returns the number of rows changed (for a multi-table
    // update, the number of joined rows).
    int execute(const QString& jetSql, const Params& params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& jetSql, const Params& params = {});
    // Streams the rows of a select to onRow (which returns false to stop) without keeping them.
    // Do not write to the database from onRow.
    void forEachRow(const QString& jetSql, const Params& params,
                    const std::function<bool(const QVariantList& row)>& onRow,
                    QStringList* columns = nullptr);
    // True when the statement yields rows: a select, a pragma that answers, a stored select query
    // called by name (action queries and changes yield none).
    bool returnsRows(const QString& jetSql);
    // How long a write waits for another program's write lock before it fails with EDatabaseBusy
    // (5 seconds unless set).
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeout_; }

    // Counter value given to the row inserted last on this connection.
    qint64 lastInsertId() const;

    // Runs SQLite text as it is, without translation (structure statements of the schema; several
    // statements separated by ';' are allowed).
    void executeNative(const QString& sqliteScript, const Params& params = {});

    // Stored queries of the file, run by name (execute("QWSold"), execute("exec QWSold"),
    // select("SrvrTime")): a select query is a view; an action query is the statements kept under its
    // name in the table StoredQueries (name, step, statement), run in order in one transaction.
    bool hasStoredQuery(const QString& name);

    // Transactions nest by depth: only the outermost commit/rollback reaches the engine; a rollback
    // at any depth makes the outermost commit fail.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

private:
    Connection(QString filePath, QString connectionName);
    int run(const Translation& t, const QString& jetSql, const Params& params, ResultSet* out,
            const std::function<bool(const QVariantList&)>* onRow, int depth = 0);
    int runStatement(const QString& sqliteText, const QString& jetSql, const Params& params, ResultSet* out,
                     const std::function<bool(const QVariantList&)>* onRow);
    int runMultiTableUpdate(const Translation& t, const QString& jetSql, const Params& params);
    // The select of a stored select query (a view, or a table called by name), empty when the name
    // is neither.
    QString storedSelect(const QString& name, const QString& jetSql);
    void exec(const char* sqliteText);
    [[noreturn]] void raise(const QString& statement) const;

    QString filePath_;
    QString connectionName_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<StatementCache> statements_;
    int depth_ = 0;
    bool rollbackOnly_ = false;
    static constexpr int kDefaultBusyTimeout = 5000;
    int busyTimeout_ = kDefaultBusyTimeout;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Commits on commit(); rolls back when it goes out of scope uncommitted (also on an exception).
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                c_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        done_ = true;
        c_.commit();
    }
    void rollback() {
        done_ = true;
        c_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& c_;
    bool done_ = false;
};

}  // namespace sql
