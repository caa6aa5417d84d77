/*
 * Runs statements for the program against a PostgreSQL session: select, execute and scalar
 * translate the dialect text for Postgres, and run dispatches on the translation's kind. That kind
 * is a plain statement (result columns respelled), a multi-table update done one row pair at a
 * time, or a stored query resolved as a table or view, or as a list of steps. begin, commit and
 * rollback keep a nesting depth. Only the outermost level sends BEGIN/COMMIT/ROLLBACK and takes
 * the advisory writer lock. A failed statement or an inner rollback sets rollbackOnly_, so the
 * outermost commit rolls back and throws instead of committing.
 */
#include "platform/sql/PgEngine.h"

#include <QHash>
#include <QRegularExpression>

#include "platform/sql/Translator.h"

namespace sql {

// Builds a map from each lower-cased name in the statement to its spelling, then renames the
// matching columns. A spelling with capitals replaces an earlier one, but an all-lower-case
// spelling is kept only when the name is new. So "select id as ID" gives "ID", and "select ID as
// id" also keeps "ID".
void restoreColumnSpelling(QStringList& columns, const QString& jetSql) {
    // Group 1 is the text inside [brackets]; group 2 is a bare word whose first character is a
    // word character other than a digit. The Unicode option makes Cyrillic letters count as word
    // characters.
    static const QRegularExpression word(QStringLiteral("\\[([^\\]]+)\\]|([^\\W\\d]\\w*)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QHash<QString, QString> spelling;
    for (auto it = word.globalMatch(jetSql); it.hasNext();) {
        const auto m = it.next();
        const QString w = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString key = w.toLower();
        // The last spelling wins: an alias is written after what it names.
        if (w != key || !spelling.contains(key)) spelling.insert(key, w);
    }
    // A column whose name the statement never wrote keeps the server's spelling.
    for (QString& c : columns) {
        const auto it = spelling.constFind(c.toLower());
        if (it != spelling.constEnd()) c = *it;
    }
}

std::unique_ptr<PgEngine> PgEngine::open(const QString& address) {
    return std::unique_ptr<PgEngine>(new PgEngine(PostgresSession::open(address)));
}

// A negative timeout is stored as 0; the session's lock wait is set to the same value.
void PgEngine::setBusyTimeout(int milliseconds) {
    busyTimeout_ = std::max(0, milliseconds);
    session_->setLockTimeout(busyTimeout_);
}

// The advisory lock is transaction-level, so the server releases it at COMMIT or ROLLBACK.
// writerLock_ only stops a second request inside the same transaction, and every end of the
// outermost transaction clears it.
void PgEngine::takeWriterLock() {
    if (writerLock_) return;
    session_->run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock), {}, nullptr);
    writerLock_ = true;
}

// Only depth 0 opens a server transaction. If the writer lock is not granted, the transaction is
// rolled back (a failure of that rollback is swallowed) and the lock error is rethrown. depth_ is
// then left unchanged, so the caller must not commit or roll back.
void PgEngine::begin() {
    if (depth_ == 0) {
        rollbackOnly_ = false;
        writerLock_ = false;
        session_->exec(QStringLiteral("BEGIN"));
        try {
            takeWriterLock();
        } catch (...) {
            try {
                session_->exec(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
            throw;
        }
    }
    ++depth_;
}

// An inner commit only lowers the depth. At the outermost level, a transaction marked
// rollback-only is rolled back and reported as cancelled. A failed COMMIT is followed by a
// best-effort ROLLBACK and rethrown; depth_ is already 0 in both cases.
void PgEngine::commit() {
    if (depth_ == 0) throw EDatabaseError(QStringLiteral("Нет открытой транзакции"));
    if (--depth_ > 0) return;
    writerLock_ = false;
    if (rollbackOnly_) {
        session_->exec(QStringLiteral("ROLLBACK"));
        throw EDatabaseError(QStringLiteral("Транзакция отменена"));
    }
    try {
        session_->exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            session_->exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

// Rollback at depth 0 does nothing. An inner rollback cannot undo its part alone, so it marks the
// whole transaction for the outermost commit to roll back. rollbackOnly_ is cleared only by the
// next outermost begin.
void PgEngine::rollback() {
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    writerLock_ = false;
    session_->exec(QStringLiteral("ROLLBACK"));
}

qint64 PgEngine::lastInsertId() {
    // lastval() fails in a session that never took a counter value; the savepoint keeps an open
    // transaction usable after that.
    const bool tx = depth_ > 0;
    // Outside a transaction no savepoint is needed: a failed lastval() leaves nothing to repair,
    // and the result is 0.
    if (tx) session_->exec(QStringLiteral("SAVEPOINT jet_lastval"));
    try {
        ResultSet r;
        session_->run(QStringLiteral("SELECT lastval()"), {}, &r);
        if (tx) session_->exec(QStringLiteral("RELEASE jet_lastval"));
        // An empty result also gives 0.
        return r.isEmpty() ? 0 : r.rows[0][0].toLongLong();
    } catch (const EDatabaseError&) {
        // Two statements in one exec: undo to the savepoint, then drop it, so the caller's
        // transaction continues.
        if (tx) session_->exec(QStringLiteral("ROLLBACK TO jet_lastval; RELEASE jet_lastval"));
        return 0;
    }
}

// Matches a table or view of the current schema by name with letter case ignored, returning a
// SELECT over its exact name. Embedded double quotes are doubled, so a"b becomes "a""b". An empty
// text means nothing matched.
QString PgEngine::storedSelect(const QString& name) {
    ResultSet found;
    session_->run(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                 "current_schema() AND lower(table_name) = lower(:name)"),
                  {{QStringLiteral("name"), name}}, &found);
    if (found.isEmpty()) return {};
    return QStringLiteral("select * from \"") +
           found.rows[0][0].toString().replace(u'"', QLatin1String("\"\"")) + u'"';
}

// True when a view of that name exists, or storedqueries has at least one step under it; letter
// case is ignored on both sides.
bool PgEngine::hasStoredQuery(const QString& name) {
    ResultSet r;
    session_->run(
        QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_schema = current_schema() "
                       "AND lower(table_name) = lower(:name) UNION ALL SELECT 1 FROM storedqueries "
                       "WHERE lower(name) = lower(:name)"),
        {{QStringLiteral("name"), name}}, &r);
    return !r.isEmpty();
}

// pairSelect gives one row per matched combination, with column k holding the row identifier of
// table k. For every row, each step runs with jet_rowid0… bound to the tables' current
// identifiers. A step that returns a row supplies the new identifier of its target table. Example:
// step 0 turns table 0's "A" into "B", so step 1, and any later pair naming "A", binds "B".
int PgEngine::runMultiTableUpdate(const Translation& t, const QString& jetSql, const Params& params) {
    // Alone it is a transaction of its own (with the writer lock); inside the caller's, a savepoint
    // keeps the statement whole.
    const bool own = depth_ == 0;
    if (own)
        begin();
    else
        session_->exec(QStringLiteral("SAVEPOINT jet_update"));
    try {
        ResultSet pairs;
        session_->run(t.update.pairSelect, params, &pairs, jetSql);
        const int tables = int(t.update.tables.size());
        // The server writes an updated row to a new place: the steps after find it there.
        std::vector<QHash<QString, QString>> moved(static_cast<size_t>(tables));
        // Works on a copy, so the caller's params are never given the jet_rowid keys.
        Params p = params;
        std::vector<QString> keys;
        for (int k = 0; k < tables; ++k) keys.push_back(QStringLiteral("jet_rowid%1").arg(k));
        for (const QVariantList& pair : pairs.rows) {
            for (int s = 0; s < int(t.update.steps.size()); ++s) {
                for (int k = 0; k < tables; ++k) {
                    const QString original = pair[k].toString();
                    p.insert(keys[size_t(k)], moved[size_t(k)].value(original, original));
                }
                ResultSet placed;
                session_->run(t.update.steps[s], p, &placed, jetSql);
                const int target = t.update.stepTables[size_t(s)];
                if (!placed.isEmpty())
                    moved[size_t(target)].insert(pair[target].toString(), placed.rows[0][0].toString());
            }
        }
        if (own)
            commit();
        else
            session_->exec(QStringLiteral("RELEASE jet_update"));
        // The count is of matched pairs, not of rows each step changed.
        return pairs.size();
    } catch (...) {
        // Undo errors are swallowed so the statement's own error is the one rethrown.
        try {
            if (own)
                rollback();
            else
                session_->exec(QStringLiteral("ROLLBACK TO jet_update; RELEASE jet_update"));
        } catch (...) {
        }
        throw;
    }
}

int PgEngine::run(const Translation& t, const QString& jetSql, const Params& params, ResultSet* out,
                  int depth) {
    try {
        switch (t.kind) {
            case Translation::Kind::Statement: {
                const int changed = session_->run(t.sql, params, out, jetSql);
                // Respelling happens only when rows were asked for and the statement is not native
                // server text.
                if (out && !t.native) restoreColumnSpelling(out->columns, jetSql);
                return changed;
            }
            case Translation::Kind::MultiTableUpdate:
                return runMultiTableUpdate(t, jetSql, params);
            case Translation::Kind::StoredQuery: {
                if (depth > 4)
                    throw EDatabaseError(QStringLiteral("Сохранённый запрос вызывает сам себя"), jetSql);
                // A table or view of that name is read directly; otherwise the storedqueries steps
                // are run in order of step.
                const QString select = storedSelect(t.sql);
                if (!select.isEmpty()) return session_->run(select, params, out, jetSql);
                ResultSet steps;
                if (hasStoredQuery(t.sql))
                    session_->run(QStringLiteral("SELECT statement FROM storedqueries WHERE lower(name) = "
                                                 "lower(:name) ORDER BY step"),
                                  {{QStringLiteral("name"), t.sql}}, &steps);
                if (steps.isEmpty())
                    throw EDatabaseError(QStringLiteral("Запрос или таблица '%1' не найдены").arg(t.sql),
                                         jetSql);
                // The steps run as one transaction, or nested in the caller's. They share the
                // caller's params, and the count returned is the last step's.
                begin();
                try {
                    int changed = 0;
                    for (const QVariantList& step : steps.rows)
                        changed = session_->run(step[0].toString(), params, nullptr);
                    commit();
                    return changed;
                } catch (...) {
                    rollback();
                    throw;
                }
            }
        }
    } catch (const EDatabaseError&) {
        // The server gives up a transaction at its first failed statement: nothing after it may be
        // committed.
        if (depth_ > 0) rollbackOnly_ = true;
        // Exceptions other than EDatabaseError pass without marking the transaction.
        throw;
    }
    // Reached only when the kind matches none of the cases.
    return 0;
}

// The text is translated again on every call.
ResultSet PgEngine::select(const QString& jetSql, const Params& params) {
    ResultSet r;
    run(Translator::translate(jetSql, Dialect::Postgres), jetSql, params, &r);
    return r;
}

int PgEngine::execute(const QString& jetSql, const Params& params) {
    return run(Translator::translate(jetSql, Dialect::Postgres), jetSql, params, nullptr);
}

// A null QVariant when there are no rows or the first row has no columns.
QVariant PgEngine::scalar(const QString& jetSql, const Params& params) {
    const ResultSet r = select(jetSql, params);
    return r.isEmpty() || r.rows[0].isEmpty() ? QVariant() : r.rows[0][0];
}

// Server text is run untranslated, and its column names keep the server's spelling.
ResultSet PgEngine::selectNative(const QString& serverSql, const Params& params) {
    ResultSet r;
    try {
        session_->run(serverSql, params, &r);
    } catch (const EDatabaseError&) {
        if (depth_ > 0) rollbackOnly_ = true;
        throw;
    }
    return r;
}

void PgEngine::executeNative(const QString& serverSql, const Params& params) {
    try {
        // Without parameters exec is used, which accepts several statements separated by ';'; with
        // parameters only one statement runs.
        if (params.isEmpty())
            session_->exec(serverSql);
        else
            session_->run(serverSql, params, nullptr);
    } catch (const EDatabaseError&) {
        if (depth_ > 0) rollbackOnly_ = true;
        throw;
    }
}

}  // namespace sql
