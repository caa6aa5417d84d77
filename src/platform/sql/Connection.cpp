#include "platform/sql/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include "platform/Currency.h"
#include "platform/OutputFile.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/JetFunctions.h"
#include "platform/sql/StatementCache.h"
#include "platform/sql/Translator.h"
#include "platform/sql/WriteRefusal.h"

namespace sql {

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

const QString kRowidParam = QStringLiteral(":jet_rowid");

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        sqlite3_bind_double(stmt, index, v.value<Currency>().toDouble());
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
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
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QDate:
            sqlite3_bind_double(stmt, index, toJetDate(v.toDate()));
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_double(stmt, index, toJetDateTime(v.toDateTime()));
            break;
        case QMetaType::QTime:
            sqlite3_bind_double(stmt, index, v.toTime().msecsSinceStartOfDay() / 86400000.0);
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                              sqlite3_column_bytes(stmt, i)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
        default:
            return QVariant();
    }
}

// Binds every :name of the statement from params (names compare without regard to case); the
// row-id parameters of a multi-table update are left to the caller.
void bindParams(sqlite3_stmt* stmt, const Params& params, const QString& jetSql) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt, i);
        if (!raw) throw EDatabaseError(QStringLiteral("Безымянный параметр в запросе"), jetSql);
        const QString name = QString::fromUtf8(raw + 1);
        if (QString::fromUtf8(raw).startsWith(kRowidParam)) continue;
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
        bindValue(stmt, i, it.value());
    }
}

// True for a file in write-ahead-log mode that nobody has open: without its log and shared-memory
// files beside it the file alone is the whole database. The header is read through SQLite's own
// file handle (see db::DbFile::isDatabase for why).
bool walFileNobodyHasOpen(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm")))
        return false;
    sqlite3* probe = nullptr;
    bool wal = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* file = nullptr;
        unsigned char header[20] = {};
        wal = sqlite3_file_control(probe, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
              file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK &&
              header[18] == 2 && header[19] == 2;
    }
    sqlite3_close(probe);
    return wal;
}

// Where in text (counted from 1, in characters) the ';' stands after which a second statement
// follows, or 0 when the text holds one statement (comments and semicolons may trail it). A first
// statement the engine cannot prepare gives 0: running it reports the engine's error.
int secondStatementAt(sqlite3* db, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const char* begin = utf8.constData();
    const char* end = begin + utf8.size();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, begin, int(utf8.size()), &stmt, &tail);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK || !tail) return 0;
    const char* firstEnd = tail;
    while (tail < end) {
        const char* next = nullptr;
        stmt = nullptr;
        const int more = sqlite3_prepare_v2(db, tail, int(end - tail), &stmt, &next);
        const bool statement = stmt != nullptr;
        sqlite3_finalize(stmt);
        if (statement || more != SQLITE_OK) return int(QString::fromUtf8(begin, firstEnd - begin).size());
        if (!next || next <= tail) break;
        tail = next;
    }
    return 0;
}

}  // namespace

Connection::Connection(QString filePath, QString connectionName)
    : filePath_(std::move(filePath)), connectionName_(std::move(connectionName)) {
    // No output of the program is ever written over a file that is open as a database.
    registerDatabaseFile(filePath_);
}

namespace {
QMutex refusalMutex;
std::atomic<bool> anyRefusal{false};
QHash<QString, QString>& refusals() {
    static QHash<QString, QString> files;
    return files;
}
QString fileKeyOf(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// Raises EDatabaseWriteRefused when the statement writes and its file refuses writes.
void requireWritable(sqlite3_stmt* stmt, const QString& filePath, const QString& statement) {
    if (!anyRefusal || sqlite3_stmt_readonly(stmt)) return;
    const QString reason = writeRefusal(filePath);
    if (!reason.isEmpty()) throw EDatabaseWriteRefused(reason, statement);
}
}  // namespace

void refuseWrites(const QString& filePath, const QString& reason) {
    QMutexLocker lock(&refusalMutex);
    if (reason.isEmpty())
        refusals().remove(fileKeyOf(filePath));
    else
        refusals().insert(fileKeyOf(filePath), reason);
    anyRefusal = !refusals().isEmpty();
}

QString writeRefusal(const QString& filePath) {
    if (!anyRefusal) return {};
    const QString key = fileKeyOf(filePath);
    QMutexLocker lock(&refusalMutex);
    return refusals().value(key);
}

std::shared_ptr<Connection> Connection::open(const QString& filePath, OpenMode mode) {
    if (mode != OpenMode::CreateIfMissing && !QFileInfo::exists(filePath))
        throw EDatabaseError(QStringLiteral("Файл базы данных '%1' не найден").arg(filePath));
    const QString name = QStringLiteral("tovarix-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<Connection> c(new Connection(filePath, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kDefaultBusyTimeout);
    if (mode == OpenMode::ReadOnly) {
        // A reader creates nothing beside the file. A write-ahead-log file that nobody has open
        // would get its log and shared-memory files created and left behind (a reader may not
        // remove them), so it is read as an unchanging file instead.
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        if (walFileNobodyHasOpen(filePath)) {
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            db.setDatabaseName(
                QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                QStringLiteral("?immutable=1"));
        } else {
            db.setDatabaseName(filePath);
        }
    } else {
        db.setDatabaseName(filePath);
    }
    db.setConnectOptions(options);
    if (!db.open()) throw engineError(db.lastError());
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0 ||
        !*static_cast<sqlite3* const*>(h.constData()))
        throw EDatabaseError(QStringLiteral("Драйвер базы данных не даёт доступа к SQLite"));
    c->db_ = *static_cast<sqlite3* const*>(h.constData());
    c->statements_ = std::make_unique<StatementCache>(c->db_);
    sqlite3_busy_timeout(c->db_, kDefaultBusyTimeout);
    if (!jet::registerJetFunctions(c->db_)) throw engineError(c->db_);
    if (mode != OpenMode::ReadOnly &&
        sqlite3_exec(c->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw engineError(c->db_);
    sqlite3_exec(c->db_, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    // A shop's file is small next to the memory of any machine: a 64 MB page cache keeps the whole
    // catalogue and the recent journal in memory between statements.
    sqlite3_exec(c->db_, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return c;
}

Connection::~Connection() {
    statements_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    unregisterDatabaseFile(filePath_);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(connectionName_, false);
}

namespace {
bool isBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}
}  // namespace

void Connection::setBusyTimeout(int milliseconds) {
    busyTimeout_ = std::max(0, milliseconds);
    sqlite3_busy_timeout(db_, busyTimeout_);
}

void Connection::raise(const QString& statement) const {
    const EDatabaseError error = engineError(db_, statement);
    if (isBusy(sqlite3_extended_errcode(db_))) throw EDatabaseBusy(error);
    throw error;
}

void Connection::exec(const char* text) {
    if (sqlite3_exec(db_, text, nullptr, nullptr, nullptr) != SQLITE_OK) raise(QString::fromUtf8(text));
}

int Connection::runStatement(const QString& sqliteText, const QString& jetSql, const Params& params,
                             ResultSet* out, const std::function<bool(const QVariantList&)>* onRow) {
    StatementCache::Lease lease = statements_->acquire(sqliteText);
    sqlite3_stmt* stmt = lease.get();
    if (!stmt) raise(jetSql);
    requireWritable(stmt, filePath_, jetSql);
    bindParams(stmt, params, jetSql);
    const int columns = sqlite3_column_count(stmt);
    if (out) {
        out->columns.clear();
        out->declaredTypes.clear();
        for (int i = 0; i < columns; ++i) {
            out->columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* type = sqlite3_column_decltype(stmt, i);
            out->declaredTypes << (type ? QString::fromUtf8(type) : QString());
        }
    }
    QVariantList row;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) raise(jetSql);
        if (!out && !onRow) continue;
        row.clear();
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) row << columnValue(stmt, i);
        // With a row handler the rows are handed over, not kept.
        if (onRow) {
            if (!(*onRow)(row)) break;
        } else {
            out->rows.push_back(std::move(row));
            row = QVariantList();
        }
    }
    return sqlite3_changes(db_);
}

int Connection::runMultiTableUpdate(const Translation& t, const QString& jetSql, const Params& params) {
    // Inside the caller's transaction a savepoint keeps the statement whole; alone it takes its own
    // write transaction.
    const bool own = depth_ == 0;
    exec(own ? "BEGIN IMMEDIATE" : "SAVEPOINT jet_update");
    try {
        ResultSet pairs;
        runStatement(t.update.pairSelect, jetSql, params, &pairs, nullptr);
        const int tables = int(t.update.tables.size());
        // Assignments run pair by pair, each step seeing the rows as the steps before it left them.
        std::vector<StatementCache::Lease> leases;
        std::vector<std::vector<int>> rowidIndexes;
        for (const QString& step : t.update.steps) {
            leases.push_back(statements_->acquire(step));
            sqlite3_stmt* stmt = leases.back().get();
            if (!stmt) raise(jetSql);
            requireWritable(stmt, filePath_, jetSql);
            std::vector<int> idx;
            for (int k = 0; k < tables; ++k)
                idx.push_back(sqlite3_bind_parameter_index(
                    stmt, (kRowidParam + QString::number(k)).toUtf8().constData()));
            rowidIndexes.push_back(std::move(idx));
        }
        for (const QVariantList& pair : pairs.rows) {
            for (size_t s = 0; s < leases.size(); ++s) {
                sqlite3_stmt* stmt = leases[s].get();
                bindParams(stmt, params, jetSql);
                for (int k = 0; k < tables; ++k)
                    if (rowidIndexes[s][size_t(k)] > 0)
                        sqlite3_bind_int64(stmt, rowidIndexes[s][size_t(k)], pair[k].toLongLong());
                const int rc = sqlite3_step(stmt);
                if (rc != SQLITE_DONE && rc != SQLITE_ROW) raise(jetSql);
                sqlite3_reset(stmt);
            }
        }
        exec(own ? "COMMIT" : "RELEASE jet_update");
        return pairs.size();
    } catch (...) {
        if (own) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            sqlite3_exec(db_, "ROLLBACK TO jet_update", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "RELEASE jet_update", nullptr, nullptr, nullptr);
        }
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
                if (const int at = secondStatementAt(db_, t.sql))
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
            if (depth > 4)
                throw EDatabaseError(QStringLiteral("Сохранённый запрос вызывает сам себя"), jetSql);
            const QString select = storedSelect(t.sql, jetSql);
            if (!select.isEmpty()) return runStatement(select, jetSql, params, out, onRow);
            // An action query: its statements, written for the engine, kept in StoredQueries.
            ResultSet steps;
            if (hasStoredQuery(t.sql))
                runStatement(
                    QStringLiteral("select statement from StoredQueries where name = :name collate nocase "
                                   "order by step"),
                    jetSql, Params{{QStringLiteral("name"), t.sql}}, &steps, nullptr);
            if (!steps.isEmpty()) {
                Transaction tx(*this);
                for (const QVariantList& step : steps.rows) executeNative(step[0].toString(), params);
                tx.commit();
                return sqlite3_changes(db_);
            }
            throw EDatabaseError(QStringLiteral("Запрос или таблица '%1' не найдены").arg(t.sql), jetSql);
        }
    }
    return 0;
}

QString Connection::storedSelect(const QString& name, const QString& jetSql) {
    ResultSet found;
    runStatement(QStringLiteral("select type, name from sqlite_master where type in ('view','table') and "
                                "name = :name collate nocase"),
                 jetSql, Params{{QStringLiteral("name"), name}}, &found, nullptr);
    if (found.isEmpty()) return {};
    return QStringLiteral("select * from \"") +
           found.rows[0][1].toString().replace(u'"', QLatin1String("\"\"")) + u'"';
}

bool Connection::returnsRows(const QString& jetSql) {
    const Translation t = Translator::translate(jetSql);
    switch (t.kind) {
        case Translation::Kind::MultiTableUpdate:
            return false;
        case Translation::Kind::StoredQuery:
            return !storedSelect(t.sql, jetSql).isEmpty();
        case Translation::Kind::Statement:
            break;
    }
    StatementCache::Lease lease = statements_->acquire(t.sql);
    if (!lease.get()) raise(jetSql);
    return sqlite3_column_count(lease.get()) > 0;
}

ResultSet Connection::select(const QString& jetSql, const Params& params) {
    ResultSet r;
    run(Translator::translate(jetSql), jetSql, params, &r, nullptr);
    return r;
}

int Connection::execute(const QString& jetSql, const Params& params) {
    return run(Translator::translate(jetSql), jetSql, params, nullptr, nullptr);
}

QVariant Connection::scalar(const QString& jetSql, const Params& params) {
    QVariant value;
    bool found = false;
    const std::function<bool(const QVariantList&)> first = [&](const QVariantList& row) {
        if (!row.isEmpty()) value = row[0];
        found = true;
        return false;
    };
    run(Translator::translate(jetSql), jetSql, params, nullptr, &first);
    return found ? value : QVariant();
}

void Connection::forEachRow(const QString& jetSql, const Params& params,
                            const std::function<bool(const QVariantList&)>& onRow, QStringList* columns) {
    ResultSet meta;
    run(Translator::translate(jetSql), jetSql, params, columns ? &meta : nullptr, &onRow);
    if (columns) *columns = meta.columns;
}

qint64 Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

void Connection::executeNative(const QString& script, const Params& params) {
    QString rest = script;
    while (!rest.trimmed().isEmpty()) {
        QString tail;
        StatementCache::Lease lease = statements_->acquire(rest, &tail);
        sqlite3_stmt* stmt = lease.get();
        if (!stmt) {
            if (sqlite3_errcode(db_) == SQLITE_OK) break;  // only comments left
            raise(rest);
        }
        requireWritable(stmt, filePath_, rest);
        bindParams(stmt, params, rest);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) raise(rest);
        rest = tail;
    }
}

bool Connection::hasStoredQuery(const QString& name) {
    ResultSet r;
    runStatement(
        QStringLiteral("select type, name from sqlite_master where (type = 'view' and name = :name collate "
                       "nocase) or (type = 'table' and name = 'StoredQueries')"),
        QString(), Params{{QStringLiteral("name"), name}}, &r, nullptr);
    bool table = false;
    for (const QVariantList& row : r.rows) {
        if (row[0].toString() == QLatin1String("view")) return true;
        table = true;
    }
    if (!table) return false;
    ResultSet q;
    runStatement(QStringLiteral("select 1 from StoredQueries where name = :name collate nocase"), QString(),
                 Params{{QStringLiteral("name"), name}}, &q, nullptr);
    return !q.isEmpty();
}

void Connection::begin() {
    if (depth_ == 0) {
        rollbackOnly_ = false;
        exec("BEGIN IMMEDIATE");
    }
    ++depth_;
}

void Connection::commit() {
    if (depth_ == 0) throw EDatabaseError(QStringLiteral("Нет открытой транзакции"));
    if (--depth_ > 0) return;
    if (rollbackOnly_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw EDatabaseError(QStringLiteral("Транзакция отменена"));
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const bool busy = isBusy(sqlite3_extended_errcode(db_));
        const EDatabaseError error = engineError(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (busy) throw EDatabaseBusy(error);
        throw error;
    }
}

void Connection::rollback() {
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace sql
