#include "platform/sql/Connection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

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

Connection::Connection(QString filePath, QString connectionName)
    : filePath_(std::move(filePath)), connectionName_(std::move(connectionName)) {}

std::shared_ptr<Connection> Connection::open(const QString& filePath, OpenMode mode) {
    if (mode == OpenMode::MustExist && !QFileInfo::exists(filePath))
        throw EDatabaseError(QStringLiteral("Файл базы данных '%1' не найден").arg(filePath));
    const QString name = QStringLiteral("tovarix-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<Connection> c(new Connection(filePath, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) throw EDatabaseError(db.lastError().text());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        throw EDatabaseError(QStringLiteral("Файл '%1' не является базой данных: %2")
                                 .arg(filePath, q.lastError().databaseText()));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    return c;
}

Connection::~Connection() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(connectionName_, false); }

namespace {
QSqlQuery prepare(const QSqlDatabase& db, const QString& text, const Params& params) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text)) throw EDatabaseError(q.lastError().databaseText() + QStringLiteral("\n") + text);
    for (auto it = params.begin(); it != params.end(); ++it) q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) throw EDatabaseError(q.lastError().databaseText());
    return q;
}
}  // namespace

ResultSet Connection::select(const QString& jetSql, const Params& params) {
    QSqlQuery q = prepare(database(), jetSql, params);
    ResultSet r;
    QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        r.columns << rec.fieldName(i);
        r.declaredTypes << QString();
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) row << q.value(i);
        r.rows.push_back(std::move(row));
    }
    return r;
}

int Connection::execute(const QString& jetSql, const Params& params) {
    QSqlQuery q = prepare(database(), jetSql, params);
    return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& jetSql, const Params& params) {
    QSqlQuery q = prepare(database(), jetSql, params);
    if (!q.next()) return {};
    return q.value(0);
}

qint64 Connection::lastInsertId() const {
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("select last_insert_rowid()")) || !q.next()) return 0;
    return q.value(0).toLongLong();
}

void Connection::begin() {
    if (depth_ == 0) {
        rollbackOnly_ = false;
        if (!database().transaction()) throw EDatabaseError(database().lastError().text());
    }
    ++depth_;
}

void Connection::commit() {
    if (depth_ == 0) throw EDatabaseError(QStringLiteral("Нет открытой транзакции"));
    if (--depth_ > 0) return;
    if (rollbackOnly_) {
        database().rollback();
        throw EDatabaseError(QStringLiteral("Транзакция отменена"));
    }
    if (!database().commit()) {
        QString msg = database().lastError().text();
        database().rollback();
        throw EDatabaseError(msg);
    }
}

void Connection::rollback() {
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    database().rollback();
}

}  // namespace sql
