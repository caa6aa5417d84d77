/*
 * Opens a shop's SQLite file and serves it to the Engine interface: statements are compiled from
 * text, lent out as SqliteStatement leases, bound from QVariant values and read back into QVariant
 * rows. A statement lent from the cache is marked busy until its holder calls release, which
 * resets it and either returns it to the cache or deletes it. Every failure of a statement goes
 * back to the engine's raise, which turns the handle's last error into EDatabaseError, or
 * EDatabaseBusy for a lock not granted. Transactions and savepoints are plain SQLite commands run
 * on the same handle.
 */
#include "platform/sql/SqliteEngine.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

#include "platform/Currency.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/JetFunctions.h"
#include "platform/sql/Translator.h"

namespace sql {

namespace {

// Milliseconds SQLite keeps retrying against another connection's lock before it gives up with a
// busy code; setBusyTimeout replaces it.
constexpr int kDefaultBusyTimeout = 5000;

// Extended result codes are switched on at open, so the low byte is masked off to reach the
// primary code; a variant such as a busy snapshot then still counts as busy.
bool isBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// True for a file in write-ahead-log mode that nobody has open: without its log and shared-memory
// files beside it the file alone is the whole database. The header is read through SQLite's own
// file handle (see db::DbFile::isDatabase for why).
bool walFileNobodyHasOpen(const QString& path) {
    // Either companion file means another connection may be using the log, so the file is then not
    // treated as complete on its own.
    if (QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm")))
        return false;
    sqlite3* probe = nullptr;
    bool wal = false;
    // A failed open is not reported here: the file is then simply not taken for one in this state,
    // and open reports the error itself.
    if (sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* file = nullptr;
        unsigned char header[20] = {};
        wal = sqlite3_file_control(probe, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
              file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK &&
              header[18] == 2 && header[19] == 2;
    }
    // Closes the probe whether or not the open succeeded, because SQLite may hand out a handle
    // even when opening fails.
    sqlite3_close(probe);
    return wal;
}

}  // namespace

// A prepared statement of SQLite. One kept in the engine's cache is lent and returned; a fresh one
// (the text was in use, or is not a single statement) is finalized when returned.
class SqliteStatement final : public EngineStatement {
public:
    SqliteStatement(sqlite3_stmt* stmt, SqliteEngine* engine, bool cached)
        : stmt_(stmt), engine_(engine), cached_(cached) {}
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resetting and clearing the bindings lets the next borrower start from the first row with no
    // values left over. A statement that is not cached deletes itself, so the lease must not touch
    // it after this call.
    void release() noexcept override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (cached_)
            busy_ = false;
        else
            delete this;
    }
    bool readOnly() const override { return sqlite3_stmt_readonly(stmt_) != 0; }
    int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }
    QString parameterName(int index) const override {
        const char* raw = sqlite3_bind_parameter_name(stmt_, index);
        return raw ? QString::fromUtf8(raw) : QString();
    }
    int parameterIndex(const QString& nameWithMarker) const override {
        return sqlite3_bind_parameter_index(stmt_, nameWithMarker.toUtf8().constData());
    }
    void bind(int index, const QVariant& v) override;
    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt_, column));
    }
    QString declaredType(int column) const override {
        const char* type = sqlite3_column_decltype(stmt_, column);
        return type ? QString::fromUtf8(type) : QString();
    }
    bool step(const QString& statement) override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        engine_->raise(statement);
    }
    void readRow(QVariantList& row) const override;
    void reset() override { sqlite3_reset(stmt_); }

private:
    friend class SqliteEngine;
    sqlite3_stmt* stmt_;
    SqliteEngine* engine_;
    bool cached_;
    bool busy_ = true;
};

// Values arrive as QVariant and are mapped onto SQLite's storage classes; an invalid or null
// variant is stored as NULL.
void SqliteStatement::bind(int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    // Currency is a user type, so it has to be checked before the switch on typeId, where it would
    // otherwise fall to the text branch.
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        sqlite3_bind_double(stmt_, index, v.value<Currency>().toDouble());
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            // True is bound as -1 and false as 0.
            sqlite3_bind_int(stmt_, index, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(stmt_, index, toJetDate(v.toDate()));
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_double(stmt_, index, toJetDateTime(v.toDateTime()));
            break;
        case QMetaType::QTime:
            // A time becomes a fraction of a day: 12:00 is 43200000 ms, and 43200000 / 86400000.0
            // gives 0.5.
            sqlite3_bind_double(stmt_, index, v.toTime().msecsSinceStartOfDay() / 86400000.0);
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        // Any other type is bound as its text. SQLITE_TRANSIENT makes SQLite copy the bytes,
        // because b is destroyed at the end of this block.
        default: {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
    }
}

// Each value is read by the storage class of this row's cell, not by the column's declared type,
// so a single column may yield different QVariant types from row to row.
void SqliteStatement::readRow(QVariantList& row) const {
    const int columns = sqlite3_column_count(stmt_);
    row.clear();
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(stmt_, i));
                break;
            case SQLITE_TEXT:
                row << QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                      sqlite3_column_bytes(stmt_, i)));
                break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                           sqlite3_column_bytes(stmt_, i)));
                break;
            default:
                row << QVariant();
        }
    }
}

std::unique_ptr<SqliteEngine> SqliteEngine::open(const QString& filePath, Connection::OpenMode mode) {
    // Each connection is used by one thread at a time, so SQLite's own locking of the handle is
    // not needed.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    QByteArray name = filePath.toUtf8();
    if (mode == Connection::OpenMode::ReadOnly) {
        // A reader creates nothing beside the file. A write-ahead-log file that nobody has open
        // would get its log and shared-memory files created and left behind (a reader may not
        // remove them), so it is read as an unchanging file instead.
        flags |= SQLITE_OPEN_READONLY;
        // The file is opened as a file: URI with immutable=1. That URI is built from the absolute
        // path, percent-encoded so that spaces and non-ASCII names survive.
        if (walFileNobodyHasOpen(filePath)) {
            flags |= SQLITE_OPEN_URI;
            name = (QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                    QStringLiteral("?immutable=1"))
                       .toUtf8();
        }
    } else {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message comes from the handle when there is one and from the bare result code
        // otherwise; the handle is closed before the throw so that it is not left open.
        const EDatabaseError error =
            engineError(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        throw error;
    }
    // Ownership passes to the engine object at this point, so that any throw further down closes
    // the handle through its destructor.
    std::unique_ptr<SqliteEngine> e(new SqliteEngine(db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kDefaultBusyTimeout);
    if (!jet::registerJetFunctions(db)) throw engineError(db);
    // Only writers switch to the write-ahead log, since changing the journal mode writes to the
    // file.
    if (mode != Connection::OpenMode::ReadOnly &&
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw engineError(db);
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // A shop's file is small next to the memory of any machine: a 64 MB page cache keeps the whole
    // catalogue and the recent journal in memory between statements.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return e;
}

// Cached statements are finalized first. sqlite3_close_v2 holds off the actual close while any
// statement lent out is still unfinalized.
SqliteEngine::~SqliteEngine() {
    for (SqliteStatement* s : std::as_const(cache_)) delete s;
    cache_.clear();
    sqlite3_close_v2(db_);
}

Translation SqliteEngine::translate(const QString& jetSql) const {
    return Translator::translate(jetSql);
}

void SqliteEngine::clearCache() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A statement that is lent out stays in the cache, because its holder will still call
        // release on it and write busy_.
        if ((*it)->busy_) {
            ++it;
            continue;
        }
        delete *it;
        it = cache_.erase(it);
    }
}

// A cache hit is reused only when it is idle and no tail is asked for. If the text is in the cache
// but lent out, a fresh statement is compiled and finalized after use, and the lent one keeps its
// place.
StatementLease SqliteEngine::prepare(const QString& text, const QString& statement, QString* tail) {
    auto it = cache_.find(text);
    if (it != cache_.end() && !(*it)->busy_ && !tail) {
        (*it)->busy_ = true;
        return StatementLease(*it);
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, &rest) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        raise(statement);
    }
    // rest points into utf8, so the remaining byte count is measured to the end of that buffer.
    const QString after = rest ? QString::fromUtf8(rest, utf8.constData() + utf8.size() - rest) : QString();
    if (tail) *tail = after;
    // Text holding only whitespace or comments compiles to no statement; an empty lease is
    // returned, and the tail is still set.
    if (!stmt) return {};
    // Only single statements that nobody holds are kept.
    const bool cacheable = it == cache_.end() && after.trimmed().isEmpty();
    auto* s = new SqliteStatement(stmt, this, cacheable);
    if (cacheable) {
        // Reaching the capacity drops only idle statements, so the cache can stay above 200 while
        // that many are lent out.
        if (cache_.size() >= kCacheCapacity) clearCache();
        cache_.insert(text, s);
    }
    return StatementLease(s);
}

// Returns where the first statement ends, in QString characters, when a real statement follows it,
// and 0 otherwise. For "select 1; select 2" the result is 9. For "select 1; -- note" the second
// compile finds no statement and advances to the end, so the result is 0.
int SqliteEngine::secondStatementAt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const char* begin = utf8.constData();
    const char* end = begin + utf8.size();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, begin, int(utf8.size()), &stmt, &tail);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK || !tail) return 0;
    const char* firstEnd = tail;
    while (tail < end) {
        const char* next = nullptr;
        stmt = nullptr;
        const int more = sqlite3_prepare_v2(db_, tail, int(end - tail), &stmt, &next);
        const bool statement = stmt != nullptr;
        sqlite3_finalize(stmt);
        // A piece after the first that fails to compile is counted as a second statement as well.
        if (statement || more != SQLITE_OK) return int(QString::fromUtf8(begin, firstEnd - begin).size());
        // The loop stops when compiling no longer moves forward, so it cannot spin on the same
        // position.
        if (!next || next <= tail) break;
        tail = next;
    }
    return 0;
}

int SqliteEngine::changes() const {
    return sqlite3_changes(db_);
}

qint64 SqliteEngine::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

void SqliteEngine::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteEngine::raise(const QString& statement) const {
    const EDatabaseError error = engineError(db_, statement);
    if (isBusy(sqlite3_extended_errcode(db_))) throw EDatabaseBusy(error);
    throw error;
}

void SqliteEngine::exec(const char* text) {
    if (sqlite3_exec(db_, text, nullptr, nullptr, nullptr) != SQLITE_OK) raise(QString::fromUtf8(text));
}

void SqliteEngine::begin() {
    // IMMEDIATE takes the write lock at the start, so a lock held by another connection shows up
    // here rather than at a later write within the transaction.
    exec("BEGIN IMMEDIATE");
}

void SqliteEngine::commit() {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The busy flag and the error are captured before ROLLBACK, because running ROLLBACK
        // replaces the handle's last error. The transaction is rolled back whichever error
        // occurred.
        const bool busy = isBusy(sqlite3_extended_errcode(db_));
        const EDatabaseError error = engineError(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (busy) throw EDatabaseBusy(error);
        throw error;
    }
}

void SqliteEngine::rollback() noexcept {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteEngine::savepoint(const QString& name) {
    exec(QByteArray("SAVEPOINT " + name.toUtf8()).constData());
}

void SqliteEngine::releaseSavepoint(const QString& name) {
    exec(QByteArray("RELEASE " + name.toUtf8()).constData());
}

void SqliteEngine::rollbackToSavepoint(const QString& name) noexcept {
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE follows to
    // remove it as well. Any error is ignored here, since the method is noexcept.
    sqlite3_exec(db_, QByteArray("ROLLBACK TO " + name.toUtf8()).constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db_, QByteArray("RELEASE " + name.toUtf8()).constData(), nullptr, nullptr, nullptr);
}

// The lookup is case-insensitive and returns the name as it is stored in the schema, or an empty
// string when there is no match. Any kind other than View or Table searches both.
QString SqliteEngine::relationNamed(const QString& name, Relation kind) {
    static const QString views =
        QStringLiteral("select name from sqlite_master where type = 'view' and name = :name collate nocase");
    static const QString tables =
        QStringLiteral("select name from sqlite_master where type = 'table' and name = :name collate nocase");
    static const QString both = QStringLiteral(
        "select name from sqlite_master where type in ('view','table') and name = :name collate nocase");
    const QString& text = kind == Relation::View ? views : kind == Relation::Table ? tables : both;
    StatementLease s = prepare(text, text);
    s->bind(1, name);
    if (!s->step(text)) return {};
    QVariantList row;
    s->readRow(row);
    return row.value(0).toString();
}

}  // namespace sql
