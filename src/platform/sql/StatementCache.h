#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// Prepared statements of one connection, kept by their SQLite text so that a statement repeated with
// other parameters is compiled once. A statement in use is lent out exclusively: asking for the same
// text again meanwhile gives a fresh one that is finalized after use.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db, int capacity = 200) : db_(db), capacity_(capacity) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A borrowed statement: reset and cleared when it goes out of scope.
    class Lease {
    public:
        Lease(StatementCache* owner, sqlite3_stmt* stmt, bool cached, QString key = {})
            : owner_(owner), stmt_(stmt), cached_(cached), key_(std::move(key)) {}
        Lease(Lease&& o) noexcept
            : owner_(o.owner_), stmt_(o.stmt_), cached_(o.cached_), key_(std::move(o.key_)) {
            o.stmt_ = nullptr;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        sqlite3_stmt* get() const { return stmt_; }

    private:
        StatementCache* owner_;
        sqlite3_stmt* stmt_;
        bool cached_;
        QString key_;
    };

    // Prepares (or finds) the statement; on failure returns a lease holding nullptr and leaves the
    // engine's message in sqlite3_errmsg. `tail` receives the text after the first statement.
    Lease acquire(const QString& sqliteText, QString* tail = nullptr);
    void clear();

private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    void release(const QString& key, sqlite3_stmt* stmt, bool cached);

    sqlite3* db_;
    int capacity_;
    QHash<QString, Entry> entries_;
};

}  // namespace sql
