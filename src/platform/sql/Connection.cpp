/*
 * Runs SQL against one database file through an Engine, which translates each jetSql text into one
 * of three kinds: a plain statement, a multi-table update, or the name of a stored query. A
 * multi-table update runs as a select of row-id pairs followed by assignment steps for each pair.
 * A stored query resolves to a view, a table, or native steps kept in a StoredQueries table.
 * select, execute, scalar and forEachRow all go through run(), then runStatement and runLeased,
 * which check write refusals, bind named parameters and step rows into a ResultSet or a row
 * handler. Nested begin, commit and rollback calls share one engine transaction counted by depth_,
 * and a process-wide table can refuse writes to a file with a reason.
 */
#include "platform/sql/Connection.h"

#include <algorithm>
#include <atomic>

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "platform/OutputFile.h"
#include "platform/sql/SqliteEngine.h"
#include "platform/sql/WriteRefusal.h"

namespace sql {

// The lookup ignores case and returns the first matching column, or -1 when none matches; value()
// returns an invalid QVariant for an unknown column or a row out of range.
int ResultSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ResultSet::value(int row, const QString& column) const {
    int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= size()) return {};
    return rows[size_t(row)][c];
}

namespace {

// Prefix of the row-id parameters in the steps of a multi-table update: table k's parameter is
// this prefix followed by k, for example :jet_rowid0.
const QString kRowidParam = QStringLiteral(":jet_rowid");

// Binds every :name of the statement from params (names compare without regard to case); the
// row-id parameters of a multi-table update are left to the caller.
void bindParams(EngineStatement& stmt, const Params& params, const QString& jetSql) {
    // Parameter indices run from 1. The raw name includes its leading sign, which mid(1) strips
    // before the lookup. An exact match is tried first, then the first key that is equal without
    // regard to case. A nameless parameter or a name with no value raises EDatabaseError carrying
    // the jetSql text.
    const int count = stmt.parameterCount();
    for (int i = 1; i <= count; ++i) {
        const QString raw = stmt.parameterName(i);
        if (raw.isEmpty()) throw EDatabaseError(QStringLiteral("Безымянный параметр в запросе"), jetSql);
        if (raw.startsWith(kRowidParam)) continue;
        const QString name = raw.mid(1);
        auto it = params.find(name);
        if (it == params.end()) {
            for (auto p = params.begin(); p != params.end(); ++p)
                if (p.key().compare(name, Qt::CaseInsensitive) == 0) {
                    it = p;
                    break;
                }
        }
        if (it == params.end())
            throw EDatabaseError(QStringLiteral("Не задано значение параметра :%1").arg(name), jetSql);
        stmt.bind(i, it.value());
    }
}

}  // namespace

Connection::Connection(QString filePath) : filePath_(std::move(filePath)) {
    // No output of the program is ever written over a file that is open as a database.
    registerDatabaseFile(filePath_);
}

namespace {
QMutex refusalMutex;
// Mirrors whether the refusal table is non-empty, so that the usual case of no refusals is settled
// without taking the mutex.
std::atomic<bool> anyRefusal{false};
QHash<QString, QString>& refusals() {
    static QHash<QString, QString> files;
    return files;
}
// The canonical path joins links and different spellings of an existing file into one key; a file
// that does not exist yet falls back to its absolute path.
QString fileKeyOf(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// Raises EDatabaseWriteRefused when the statement writes and its file refuses writes.
void requireWritable(const EngineStatement& stmt, const QString& filePath, const QString& statement) {
    // Read-only statements are never refused, and while no file has a refusal nothing else is
    // looked up.
    if (!anyRefusal || stmt.readOnly()) return;
    const QString reason = writeRefusal(filePath);
    if (!reason.isEmpty()) throw EDatabaseWriteRefused(reason, statement);
}
}  // namespace

// An empty reason lifts the file's refusal, and any other text sets or replaces it; the flag is
// updated while the lock is held.
void refuseWrites(const QString& filePath, const QString& reason) {
    QMutexLocker lock(&refusalMutex);
    if (reason.isEmpty())
        refusals().remove(fileKeyOf(filePath));
    else
        refusals().insert(fileKeyOf(filePath), reason);
    anyRefusal = !refusals().isEmpty();
}

// The key is computed before locking because it touches the file system; a file with no entry
// gives an empty reason, which means writes are allowed.
QString writeRefusal(const QString& filePath) {
    if (!anyRefusal) return {};
    const QString key = fileKeyOf(filePath);
    QMutexLocker lock(&refusalMutex);
    return refusals().value(key);
}

// Outside CreateIfMissing mode, a missing file raises EDatabaseError before any engine is opened.
std::shared_ptr<Connection> Connection::open(const QString& filePath, OpenMode mode) {
    if (mode != OpenMode::CreateIfMissing && !QFileInfo::exists(filePath))
        throw EDatabaseError(QStringLiteral("Файл базы данных '%1' не найден").arg(filePath));
    std::shared_ptr<Connection> c(new Connection(filePath));
    c->engine_ = SqliteEngine::open(filePath, mode);
    return c;
}

// Wraps an engine opened elsewhere. The name is registered and checked for refusals as if it were
// the file path, and the connection's busy timeout is passed to the engine.
std::shared_ptr<Connection> Connection::attach(std::unique_ptr<Engine> engine, const QString& name) {
    std::shared_ptr<Connection> c(new Connection(name));
    c->engine_ = std::move(engine);
    c->engine_->setBusyTimeout(c->busyTimeout_);
    return c;
}

// The engine is released before the path is unregistered.
Connection::~Connection() {
    engine_.reset();
    unregisterDatabaseFile(filePath_);
}

// Returns a raw SQLite handle only when the engine is an SqliteEngine; any other engine gives
// nullptr.
sqlite3* Connection::handle() const {
    const auto* sqlite = dynamic_cast<const SqliteEngine*>(engine_.get());
    return sqlite ? sqlite->handle() : nullptr;
}

// Negative values become 0.
void Connection::setBusyTimeout(int milliseconds) {
    busyTimeout_ = std::max(0, milliseconds);
    engine_->setBusyTimeout(busyTimeout_);
}

int Connection::runStatement(const QString& sqliteText, const QString& jetSql, const Params& params,
                             ResultSet* out, const std::function<bool(const QVariantList&)>* onRow) {
    StatementLease stmt = engine_->prepare(sqliteText, jetSql);
    if (!stmt) engine_->raise(jetSql);
    return runLeased(*stmt, jetSql, &params, out, onRow);
}

// Column names and declared types are filled in before the first step, so a result with no rows
// still has its columns. Each row goes either to onRow, which stops the loop by returning false,
// or into out. With neither, the statement is only stepped to its end. The result is
// engine_->changes() after stepping.
int Connection::runLeased(EngineStatement& stmt, const QString& jetSql, const Params* params, ResultSet* out,
                          const std::function<bool(const QVariantList&)>* onRow) {
    requireWritable(stmt, filePath_, jetSql);
    if (params) bindParams(stmt, *params, jetSql);
    if (out) {
        const int columns = stmt.columnCount();
        out->columns.clear();
        out->declaredTypes.clear();
        for (int i = 0; i < columns; ++i) {
            out->columns << stmt.columnName(i);
            out->declaredTypes << stmt.declaredType(i);
        }
    }
    QVariantList row;
    while (stmt.step(jetSql)) {
        if (!out && !onRow) continue;
        stmt.readRow(row);
        // With a row handler the rows are handed over, not kept.
        if (onRow) {
            if (!(*onRow)(row)) break;
        } else {
            out->rows.push_back(std::move(row));
            // row was moved from, so it is reset before readRow fills it again.
            row = QVariantList();
        }
    }
    return engine_->changes();
}

// Example with tables A and B: pairSelect returns one row for each matching pair of row ids in
// columns 0 and 1. Each step is then bound with :jet_rowid0 and :jet_rowid1 from that row, plus
// the caller's params. The count returned is the number of pairs, not the number of changed rows.
int Connection::runMultiTableUpdate(const Translation& t, const QString& jetSql, const Params& params) {
    // Inside the caller's transaction a savepoint keeps the statement whole; alone it takes its own
    // write transaction.
    const bool own = depth_ == 0;
    const QString savepoint = QStringLiteral("jet_update");
    if (own)
        engine_->begin();
    else
        engine_->savepoint(savepoint);
    try {
        ResultSet pairs;
        runStatement(t.update.pairSelect, jetSql, params, &pairs, nullptr);
        const int tables = int(t.update.tables.size());
        // Assignments run pair by pair, each step seeing the rows as the steps before it left them.
        std::vector<StatementLease> leases;
        std::vector<std::vector<int>> rowidIndexes;
        for (const QString& step : t.update.steps) {
            leases.push_back(engine_->prepare(step, jetSql));
            if (!leases.back()) engine_->raise(jetSql);
            EngineStatement& stmt = *leases.back();
            requireWritable(stmt, filePath_, jetSql);
            std::vector<int> idx;
            // parameterIndex is 0 when a step does not use a table's row id; only positive indexes
            // are bound below.
            for (int k = 0; k < tables; ++k)
                idx.push_back(stmt.parameterIndex(kRowidParam + QString::number(k)));
            rowidIndexes.push_back(std::move(idx));
        }
        for (const QVariantList& pair : pairs.rows) {
            for (size_t s = 0; s < leases.size(); ++s) {
                EngineStatement& stmt = *leases[s];
                bindParams(stmt, params, jetSql);
                for (int k = 0; k < tables; ++k)
                    if (rowidIndexes[s][size_t(k)] > 0)
                        stmt.bind(rowidIndexes[s][size_t(k)], QVariant(pair[k].toLongLong()));
                stmt.step(jetSql);
                // The reset lets the same prepared step run again for the next pair.
                stmt.reset();
            }
        }
        if (own)
            engine_->commit();
        else
            engine_->releaseSavepoint(savepoint);
        return pairs.size();
    } catch (...) {
        if (own)
            engine_->rollback();
        else
            engine_->rollbackToSavepoint(savepoint);
        throw;
    }
}

int Connection::run(const Translation& t, const QString& jetSql, const Params& params, ResultSet* out,
                    const std::function<bool(const QVariantList&)>* onRow, int depth) {
    switch (t.kind) {
        case Translation::Kind::Statement:
            // Statements written for the engine pass the translator unchanged: they are held to one
            // statement here, as the translator holds its own.
            if (t.native) {
                if (const int at = engine_->secondStatementAt(t.sql))
                    throw EDatabaseError(
                        QStringLiteral(
                            "Ошибка в тексте SQL: несколько операторов в одном тексте (позиция %1)")
                            .arg(at),
                        jetSql);
            }
            return runStatement(t.sql, jetSql, params, out, onRow);
        case Translation::Kind::MultiTableUpdate:
            return runMultiTableUpdate(t, jetSql, params);
        case Translation::Kind::StoredQuery: {
            // depth is supplied by the caller; above 4, the call is refused as a stored query that
            // calls itself.
            if (depth > 4)
                throw EDatabaseError(QStringLiteral("Сохранённый запрос вызывает сам себя"), jetSql);
            const QString select = storedSelect(t.sql, jetSql);
            if (!select.isEmpty()) return runStatement(select, jetSql, params, out, onRow);
            // An action query: its statements, written for the engine, kept in StoredQueries.
            ResultSet steps;
            // Steps are read in step order, with names compared without regard to case. They all
            // run in one Transaction that is committed only after every step has run, and the
            // result is the engine's change count after the last step.
            if (hasStoredQuery(t.sql))
                runStatement(
                    QStringLiteral("select statement from StoredQueries where lower(name) = lower(:name) "
                                   "order by step"),
                    jetSql, Params{{QStringLiteral("name"), t.sql}}, &steps, nullptr);
            if (!steps.isEmpty()) {
                Transaction tx(*this);
                for (const QVariantList& step : steps.rows) executeNative(step[0].toString(), params);
                tx.commit();
                return engine_->changes();
            }
            // A name that is neither a view, nor a table, nor a stored action query raises
            // EDatabaseError.
            throw EDatabaseError(QStringLiteral("Запрос или таблица '%1' не найдены").arg(t.sql), jetSql);
        }
    }
    return 0;
}

// Example: a found name a"b becomes select * from "a""b", because each double quote inside the
// name is doubled.
QString Connection::storedSelect(const QString& name, const QString& jetSql) {
    const QString found = engine_->relationNamed(name, Engine::Relation::ViewOrTable);
    if (found.isEmpty()) return {};
    return QStringLiteral("select * from \"") + QString(found).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// Decides without running anything: a multi-table update never returns rows, a stored query does
// only when it names a view or table, and a plain statement does when its prepared form has result
// columns.
bool Connection::returnsRows(const QString& jetSql) {
    const Translation t = engine_->translate(jetSql);
    switch (t.kind) {
        case Translation::Kind::MultiTableUpdate:
            return false;
        case Translation::Kind::StoredQuery:
            return !storedSelect(t.sql, jetSql).isEmpty();
        case Translation::Kind::Statement:
            break;
    }
    StatementLease stmt = engine_->prepare(t.sql, jetSql);
    if (!stmt) engine_->raise(jetSql);
    return stmt->columnCount() > 0;
}

ResultSet Connection::select(const QString& jetSql, const Params& params) {
    ResultSet r;
    run(engine_->translate(jetSql), jetSql, params, &r, nullptr);
    return r;
}

int Connection::execute(const QString& jetSql, const Params& params) {
    return run(engine_->translate(jetSql), jetSql, params, nullptr, nullptr);
}

QVariant Connection::scalar(const QString& jetSql, const Params& params) {
    QVariant value;
    bool found = false;
    // The handler keeps the first column of the first row and stops at once; with no row, the
    // result is an invalid QVariant.
    const std::function<bool(const QVariantList&)> first = [&](const QVariantList& row) {
        if (!row.isEmpty()) value = row[0];
        found = true;
        return false;
    };
    run(engine_->translate(jetSql), jetSql, params, nullptr, &first);
    return found ? value : QVariant();
}

void Connection::forEachRow(const QString& jetSql, const Params& params,
                            const std::function<bool(const QVariantList&)>& onRow, QStringList* columns) {
    ResultSet meta;
    // Column names are collected only when asked for, and the rows themselves are never kept.
    run(engine_->translate(jetSql), jetSql, params, columns ? &meta : nullptr, &onRow);
    if (columns) *columns = meta.columns;
}

qint64 Connection::lastInsertId() const {
    return engine_->lastInsertId();
}

void Connection::executeNative(const QString& script, const Params& params) {
    // Several statements are allowed here, each checked for write refusal. prepare hands back the
    // unparsed rest in tail, and errors quote the remaining script rather than the statement
    // alone.
    QString rest = script;
    while (!rest.trimmed().isEmpty()) {
        QString tail;
        StatementLease stmt = engine_->prepare(rest, rest, &tail);
        if (!stmt) break;  // only comments left
        runLeased(*stmt, rest, &params, nullptr, nullptr);
        rest = tail;
    }
}

ResultSet Connection::selectNative(const QString& sqliteText, const Params& params) {
    // secondStatementAt gives the position of a second statement, or 0 when there is none, so a
    // native select is held to one statement.
    if (const int at = engine_->secondStatementAt(sqliteText))
        throw EDatabaseError(
            QStringLiteral("Ошибка в тексте SQL: несколько операторов в одном тексте (позиция %1)").arg(at),
            sqliteText);
    ResultSet r;
    runStatement(sqliteText, sqliteText, params, &r, nullptr);
    return r;
}

Statement Connection::prepare(const QString& jetSql) {
    const Translation t = engine_->translate(jetSql);
    // Only plain statements can be kept for reuse; multi-table updates and stored queries need
    // several statements and raise EDatabaseError.
    if (t.kind != Translation::Kind::Statement)
        throw EDatabaseError(QStringLiteral("Этот запрос нельзя подготовить для многократного выполнения"),
                             jetSql);
    if (t.native) {
        if (const int at = engine_->secondStatementAt(t.sql))
            throw EDatabaseError(
                QStringLiteral("Ошибка в тексте SQL: несколько операторов в одном тексте (позиция %1)")
                    .arg(at),
                jetSql);
    }
    StatementLease stmt = engine_->prepare(t.sql, jetSql);
    if (!stmt) engine_->raise(jetSql);
    return Statement(*this, std::move(stmt), jetSql);
}

// A name counts as stored when a view of that name exists, or when the StoredQueries table exists
// and holds a row with that name, compared without regard to case.
bool Connection::hasStoredQuery(const QString& name) {
    if (!engine_->relationNamed(name, Engine::Relation::View).isEmpty()) return true;
    if (engine_->relationNamed(QStringLiteral("StoredQueries"), Engine::Relation::Table).isEmpty())
        return false;
    ResultSet q;
    runStatement(QStringLiteral("select 1 from StoredQueries where lower(name) = lower(:name)"), QString(),
                 Params{{QStringLiteral("name"), name}}, &q, nullptr);
    return !q.isEmpty();
}

void Connection::begin() {
    // Only the outermost begin opens an engine transaction and clears the rollback-only mark;
    // inner calls only deepen the count.
    if (depth_ == 0) {
        rollbackOnly_ = false;
        engine_->begin();
    }
    ++depth_;
}

void Connection::commit() {
    if (depth_ == 0) throw EDatabaseError(QStringLiteral("Нет открытой транзакции"));
    // Example: begin, begin, rollback, commit. The inner rollback only lowers depth_ to 1 and
    // marks the transaction, so the outer commit rolls the engine back and raises EDatabaseError
    // instead of committing.
    if (--depth_ > 0) return;
    if (rollbackOnly_) {
        engine_->rollback();
        throw EDatabaseError(QStringLiteral("Транзакция отменена"));
    }
    engine_->commit();
}

void Connection::rollback() {
    // A rollback without an open transaction does nothing.
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    engine_->rollback();
}

Statement::Statement(Connection& c, StatementLease stmt, QString jetSql)
    : c_(&c), stmt_(std::move(stmt)), jetSql_(std::move(jetSql)) {
    // Names are kept without their leading sign and in engine order, so names_[i] is parameter i +
    // 1.
    const int count = stmt_->parameterCount();
    for (int i = 1; i <= count; ++i) {
        const QString raw = stmt_->parameterName(i);
        if (raw.isEmpty()) throw EDatabaseError(QStringLiteral("Безымянный параметр в запросе"), jetSql_);
        names_ << raw.mid(1);
    }
}

Statement::Statement(Statement&&) noexcept = default;
Statement::~Statement() = default;

Statement& Statement::bind(const QString& name, const QVariant& value) {
    // An exact match is tried first, then a match without regard to case; an unknown name raises
    // EDatabaseError. The statement returns itself so that binds can be chained.
    int index = int(names_.indexOf(name));
    if (index < 0) {
        for (int i = 0; i < names_.size(); ++i)
            if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
    }
    if (index < 0) throw EDatabaseError(QStringLiteral("В запросе нет параметра :%1").arg(name), jetSql_);
    stmt_->bind(index + 1, value);
    return *this;
}

int Statement::execute() {
    // Resetting before the run starts a statement from the beginning even if it stopped part-way,
    // and resetting after leaves it ready for the next call. Values are not rebound here, but the
    // write-refusal check is repeated on every run.
    stmt_->reset();
    const int changed = c_->runLeased(*stmt_, jetSql_, nullptr, nullptr, nullptr);
    stmt_->reset();
    return changed;
}

}  // namespace sql
