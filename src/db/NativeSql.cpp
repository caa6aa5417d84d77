/*
 * Runs statements on the connection's underlying Qt database handle, skipping the dialect
 * translator, and turns any failed prepare or exec into an engine error carrying the Qt error and
 * the statement text.
 */
#include "db/NativeSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/EngineError.h"

namespace db {

void NativeSql::exec(sql::Connection& c, const QString& text, const sql::Params& params) {
    QSqlQuery q(c.database());
    if (params.isEmpty()) {
        if (!q.exec(text)) throw sql::engineError(q.lastError(), text);
        return;
    }
    if (!q.prepare(text)) throw sql::engineError(q.lastError(), text);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) throw sql::engineError(q.lastError(), text);
}

sql::ResultSet NativeSql::select(sql::Connection& c, const QString& text) {
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    if (!q.exec(text)) throw sql::engineError(q.lastError(), text);
    sql::ResultSet r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        r.columns << rec.fieldName(i);
        // No declared type is read here; an empty entry per column keeps declaredTypes the same
        // length as columns.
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

}  // namespace db
