#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sql/DatabaseError.h"
#include "platform/sql/Engine.h"

struct sqlite3;

namespace sql {

class Statement;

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

// One open database file: the one way the program runs SQL. Every statement passes through the
// engine's dialect translator before it reaches the engine, so callers write their SQL in the Jet
// dialect the business rules are written in; only the engine's own structure statements, pragmas
// and stored statements go in as they are (executeNative, selectNative). select, execute, scalar
// and forEachRow run exactly one statement: a text with a second one is refused before anything
// runs. Failures of the engine raise EDatabaseError with the message of EngineError.h. What differs
// between engines sits behind sql::Engine (Engine.h); the file is on SQLite (SqliteEngine.h).
class Connection {
public:
    // MustExist and CreateIfMissing open for reading and writing (and switch the file to the
    // write-ahead log); ReadOnly reads an existing file and never creates or changes anything.
    enum class OpenMode { MustExist, CreateIfMissing, ReadOnly };

    // Opens the file; raises EDatabaseError when it cannot be opened (missing file with MustExist
    // or ReadOnly, not a database, locked).
    static std::shared_ptr<Connection> open(const QString& filePath, OpenMode mode = OpenMode::MustExist);
    // A connection over an engine opened by the engine's own open() (another engine than the file's
    // SQLite); `name` is what filePath() reports and what messages name.
    static std::shared_ptr<Connection> attach(std::unique_ptr<Engine> engine, const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString filePath() const { return filePath_; }
    // The SQLite handle under the connection, or nullptr on another engine. It exists for the
    // benchmarks' yardsticks written straight on SQLite and for tests that play another program
    // on the same file; the program itself never uses it.
    sqlite3* handle() const;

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

    // Runs the engine's own text as it is, without translation (structure statements of the
    // schema, pragmas, the stored statements of the file; several statements separated by ';' are
    // allowed). Parameters bind as in execute.
    void executeNative(const QString& sqliteScript, const Params& params = {});
    // Rows of one statement in the engine's own text (the catalogue, pragmas), read completely.
    ResultSet selectNative(const QString& sqliteText, const Params& params = {});

    // A statement prepared once to run many times with other values (bulk writing: the demo shop's
    // history, benchmarks). It must not outlive the connection.
    Statement prepare(const QString& jetSql);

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
    friend class Statement;
    explicit Connection(QString filePath);
    int run(const Translation& t, const QString& jetSql, const Params& params, ResultSet* out,
            const std::function<bool(const QVariantList&)>* onRow, int depth = 0);
    int runStatement(const QString& sqliteText, const QString& jetSql, const Params& params, ResultSet* out,
                     const std::function<bool(const QVariantList&)>* onRow);
    int runLeased(EngineStatement& stmt, const QString& jetSql, const Params* params, ResultSet* out,
                  const std::function<bool(const QVariantList&)>* onRow);
    int runMultiTableUpdate(const Translation& t, const QString& jetSql, const Params& params);
    // The select of a stored select query (a view, or a table called by name), empty when the name
    // is neither.
    QString storedSelect(const QString& name, const QString& jetSql);

    QString filePath_;
    std::unique_ptr<Engine> engine_;
    int depth_ = 0;
    bool rollbackOnly_ = false;
    static constexpr int kDefaultBusyTimeout = 5000;
    int busyTimeout_ = kDefaultBusyTimeout;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A statement of the Jet dialect prepared once (Connection::prepare) and run many times: values are
// bound by parameter name and stay bound until bound again, so a bulk insert binds and runs row by
// row without translating or compiling the statement again. Writes are refused on a damaged file as
// everywhere else. Only a single statement can be prepared (not a multi-table update or a stored
// query called by name).
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binds the parameter :name (the name compares without regard to case) as Connection binds.
    Statement& bind(const QString& name, const QVariant& value);
    // Runs the statement with the values bound now; returns the number of rows changed.
    int execute();

private:
    friend class Connection;
    Statement(Connection& c, StatementLease stmt, QString jetSql);

    Connection* c_;
    StatementLease stmt_;
    QString jetSql_;
    QStringList names_;  // parameter names without their marker, in index order from 1
};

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
