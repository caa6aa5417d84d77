/*
 * Keeps one connection's prepared statements keyed by their text and lends each out through a
 * Lease, whose destructor hands it back to release. acquire reuses an idle cached statement or
 * prepares a new one; release resets it and then either marks its entry idle again or finalizes
 * it.
 */
#include "platform/sql/StatementCache.h"

#include <sqlite3.h>

namespace sql {

StatementCache::Lease::~Lease() {
    if (stmt_) owner_->release(key_, stmt_, cached_);
}

StatementCache::~StatementCache() {
    clear();
}

void StatementCache::clear() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->busy) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->stmt);
        it = entries_.erase(it);
    }
}

StatementCache::Lease StatementCache::acquire(const QString& text, QString* tail) {
    auto it = entries_.find(text);
    // An idle hit is reused only when no tail is asked for, because an entry keeps no text after
    // the statement; otherwise a fresh statement is prepared.
    if (it != entries_.end() && !it->busy && !tail) {
        it->busy = true;
        return Lease(this, it->stmt, true, text);
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, &rest) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return Lease(this, nullptr, false);
    }
    const QString after = rest ? QString::fromUtf8(rest, utf8.constData() + utf8.size() - rest) : QString();
    if (tail) *tail = after;
    // Only single statements that nobody holds go into the cache.
    const bool cacheable = it == entries_.end() && after.trimmed().isEmpty() && stmt;
    if (cacheable) {
        // Reaching capacity drops every idle entry at once; busy entries stay, so the size can
        // remain at capacity.
        if (entries_.size() >= capacity_) clear();
        entries_.insert(text, Entry{stmt, true});
    }
    return Lease(this, stmt, cacheable, text);
}

void StatementCache::release(const QString& key, sqlite3_stmt* stmt, bool cached) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cached) {
        auto it = entries_.find(key);
        if (it != entries_.end() && it->stmt == stmt) {
            it->busy = false;
            return;
        }
    }
    sqlite3_finalize(stmt);
}

}  // namespace sql
