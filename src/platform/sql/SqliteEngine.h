#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "platform/sql/Connection.h"
#include "platform/sql/Engine.h"

struct sqlite3;

namespace sql {

class SqliteStatement;

// The shop's file on SQLite (libsqlite3, opened with sqlite3_open_v2): the Jet dialect through
// Translator, the dialect's functions registered as jet_*, the write-ahead log, a busy timeout on
// another program's write lock, the engine's result codes worded by EngineError.h, and prepared
// statements kept by their text so that a statement repeated with other values is compiled once.
class SqliteEngine final : public Engine {
public:
    // Opens the file in the connection's mode; raises EDatabaseError when SQLite cannot open it or
    // it is no database. The caller has checked that a file that must exist does.
    static std::unique_ptr<SqliteEngine> open(const QString& filePath, Connection::OpenMode mode);
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine&) = delete;
    SqliteEngine& operator=(const SqliteEngine&) = delete;

    sqlite3* handle() const { return db_; }

    Translation translate(const QString& jetSql) const override;
    StatementLease prepare(const QString& text, const QString& statement, QString* tail = nullptr) override;
    int secondStatementAt(const QString& text) override;
    int changes() const override;
    qint64 lastInsertId() const override;
    void setBusyTimeout(int milliseconds) override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) noexcept override;
    QString relationNamed(const QString& name, Relation kind) override;
    [[noreturn]] void raise(const QString& statement) const override;

private:
    friend class SqliteStatement;
    explicit SqliteEngine(sqlite3* db) : db_(db) {}
    void exec(const char* sqliteText);
    // Drops the kept statements nobody holds.
    void clearCache();

    sqlite3* db_;
    // Kept statements by their text; one in use is lent out exclusively, and asking for the same text
    // meanwhile gives a fresh one that is finalized after use.
    QHash<QString, SqliteStatement*> cache_;
    static constexpr int kCacheCapacity = 200;
};

}  // namespace sql
