#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/sql/Translation.h"

namespace sql {

// The seam between sql::Connection and the database engine under it. Connection holds everything
// the engines share: the one-statement rule, named parameters, the refusal of writes to a damaged
// file, multi-table updates run pair by pair, stored queries, nested transactions and the reading
// of rows. An engine holds what differs between engines, each in one place:
//   opening          a static open() of the engine's class (SqliteEngine::open), never here;
//   dialect          translate(): the generator that turns the Jet dialect into the engine's text;
//   values           EngineStatement::bind()/readRow(): dates as day numbers, Yes/No as -1/0,
//                    Currency as its amount, and back;
//   errors           raise(): the engine's error as EDatabaseError with the program's Russian
//                    message, EDatabaseBusy when another program holds the lock;
//   locking          setBusyTimeout(): how long a write waits for another program's lock;
//   transactions     begin()/commit()/rollback() and savepoints;
//   catalogue        relationNamed(): views and tables by name (stored select queries);
//   counters         changes(), lastInsertId().
// A new engine (a server reached over the network) implements these two classes and an open(); the
// callers of Connection do not change. The interface is kept stable: add, do not reshape.

// One prepared statement of an engine, lent to the connection for one run (sql::Statement keeps one
// for many runs). Parameters are counted from 1 in the order the text names them.
class EngineStatement {
public:
    virtual ~EngineStatement() = default;

    // Gives the statement back to its engine (which may keep it for the next run of the same text):
    // the lease below calls it; nothing else does.
    virtual void release() noexcept = 0;

    // True when running it changes nothing in the file (a select, a pragma that only reads).
    virtual bool readOnly() const = 0;

    virtual int parameterCount() const = 0;
    // The name as the text spells it, marker included (":idnakl"); empty for a nameless one.
    virtual QString parameterName(int index) const = 0;
    // The index of the parameter so spelt (marker included), 0 when the text has none.
    virtual int parameterIndex(const QString& nameWithMarker) const = 0;
    // Binds a value the program's way: a null QVariant as NULL, QDate/QDateTime as day numbers
    // (QTime as the fraction of a day), bool as -1/0, Currency as its amount. Bindings stay until
    // they are bound again or the statement is released.
    virtual void bind(int index, const QVariant& value) = 0;

    virtual int columnCount() const = 0;
    // The column's name as the engine gives it (alias or column name), and its declared type
    // (empty where the engine does not know one).
    virtual QString columnName(int column) const = 0;
    virtual QString declaredType(int column) const = 0;

    // Runs to the next row: true with a row to read, false when the statement is done. A failure
    // raises the engine's error (Engine::raise) naming `statement`.
    virtual bool step(const QString& statement) = 0;
    // The values of the current row into row (cleared first): whole numbers as qlonglong, reals as
    // double, text as QString, blobs as QByteArray, NULL as a null QVariant.
    virtual void readRow(QVariantList& row) const = 0;
    // Back to before the first step; bindings are kept.
    virtual void reset() = 0;
};

struct ReleaseStatement {
    void operator()(EngineStatement* s) const noexcept { s->release(); }
};
// A statement on loan from its engine; given back when the lease ends.
using StatementLease = std::unique_ptr<EngineStatement, ReleaseStatement>;

class Engine {
public:
    virtual ~Engine() = default;

    // The engine's dialect generator: one statement of the Jet dialect as the engine's own text.
    // Raises EDatabaseError naming the token it stopped at; nothing half translated is returned.
    virtual Translation translate(const QString& jetSql) const = 0;

    // Prepares the first statement of text (a repeated text may come from the engine's statement
    // cache); tail, when given, receives the text after it. A failure raises the engine's error
    // naming `statement`; a text of only spaces and comments gives an empty lease.
    virtual StatementLease prepare(const QString& text, const QString& statement,
                                   QString* tail = nullptr) = 0;
    // Where, counted from 1 in characters, the ';' stands after which a second statement follows;
    // 0 when text holds one statement (or its first cannot be prepared: running it reports why).
    virtual int secondStatementAt(const QString& text) = 0;

    // Rows changed by the statement run last; the counter given to the row inserted last.
    virtual int changes() const = 0;
    virtual qint64 lastInsertId() const = 0;

    // How long a write waits for another program's write lock before it fails with EDatabaseBusy.
    virtual void setBusyTimeout(int milliseconds) = 0;

    // A write transaction; commit() rolls back and raises when the engine refuses (EDatabaseBusy
    // for a lock held elsewhere); rollback() never raises.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // A savepoint inside the transaction; rolling back to it also lets it go. Names are plain words.
    virtual void savepoint(const QString& name) = 0;
    virtual void releaseSavepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) noexcept = 0;

    enum class Relation { View, Table, ViewOrTable };
    // The exact name of a relation of that kind called `name` in any letter case, empty when the
    // file has none.
    virtual QString relationNamed(const QString& name, Relation kind) = 0;

    // Raises the error the engine reported last as EDatabaseError (EDatabaseBusy when another
    // program holds the lock) with the program's Russian message, naming `statement`.
    [[noreturn]] virtual void raise(const QString& statement) const = 0;
};

}  // namespace sql
