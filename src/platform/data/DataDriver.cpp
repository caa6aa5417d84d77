/*
 * Runs a dataset's select, insert, update, delete and refresh statements on one connection, each
 * statement stored with its own assigned parameters. parseParamNames finds the :names in a
 * statement's text. bindParams fills them from the dataset's old values, fields, assigned
 * parameters and the dataset's own parameters. A statement left blank turns its operation into a
 * no-op.
 */
#include "platform/data/DataDriver.h"

#include "platform/data/Dataset.h"

namespace data {

QStringList parseParamNames(const QString& sql) {
    QStringList names;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Quoted strings and bracketed names are skipped whole, so "x=':a'" yields no parameter;
        // an unclosed quote or bracket ends the scan.
        if (c == u'\'' || c == u'"') {
            const int end = int(sql.indexOf(c, i + 1));
            if (end < 0) break;
            i = end;
        } else if (c == u'[') {
            const int end = int(sql.indexOf(u']', i + 1));
            if (end < 0) break;
            i = end;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
                   (i == 0 || sql[i - 1] != u':')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive)) names << name;
            i = j - 1;
        }
    }
    return names;
}

DataDriver::DataDriver(sql::ConnectionPtr connection) : connection_(std::move(connection)) {}

sql::Connection& DataDriver::requireConnection() const {
    if (!connection_) throw EDatasetError(QStringLiteral("Нет соединения с базой данных"));
    return *connection_;
}

sql::Params DataDriver::bindParams(Statement which, const Dataset& ds) {
    sql::Params out;
    const sql::Params& assigned = params_[int(which)];
    for (const QString& name : parseParamNames(sql_[int(which)])) {
        // "old_price" binds the old value of field price; when no such field exists, the full name
        // is looked up like any other.
        if (name.startsWith(QLatin1String("old_"), Qt::CaseInsensitive)) {
            if (Field* f = ds.findField(name.mid(4))) {
                out[name] = f->oldValue();
                continue;
            }
        }
        // A field of the same name wins only while the dataset is active.
        if (Field* f = ds.findField(name); f && ds.isActive()) {
            out[name] = f->value();
            continue;
        }
        // Parameters without a field keep what was assigned last; also look them up ignoring case.
        QVariant v = assigned.value(name);
        if (!assigned.contains(name))
            for (auto it = assigned.begin(); it != assigned.end(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) v = it.value();
        if (!assigned.contains(name) && ds.params().contains(name)) v = ds.params().value(name);
        out[name] = v;
    }
    return out;
}

sql::ResultSet DataDriver::selectRows(const Dataset& ds) {
    if (sql_[int(Statement::Select)].trimmed().isEmpty())
        throw EDatasetError(QStringLiteral("Не задан запрос выборки для набора данных '%1'").arg(ds.name()));
    return requireConnection().select(sql_[int(Statement::Select)], selectParams(ds));
}

sql::Params DataDriver::selectParams(const Dataset& ds) const {
    sql::Params p;
    const sql::Params& assigned = params_[int(Statement::Select)];
    // Select parameters never come from fields, only from what was assigned or from the dataset's
    // parameters.
    for (const QString& name : parseParamNames(sql_[int(Statement::Select)]))
        p[name] = assigned.contains(name) ? assigned.value(name) : ds.params().value(name);
    return p;
}

void DataDriver::insertRecord(Dataset& ds) {
    const QString& text = sql_[int(Statement::Insert)];
    if (text.trimmed().isEmpty()) return;
    sql::Connection& c = requireConnection();
    c.execute(text, bindParams(Statement::Insert, ds));
    if (!readBackCounter_) return;
    const qint64 id = c.lastInsertId();
    if (id <= 0) return;
    // Only the first key name that is a data field is considered. It receives the new counter only
    // while it is Null or negative, so a value of -1 becomes the inserted id.
    for (const QString& name : keyFields_.split(u';', Qt::SkipEmptyParts)) {
        Field* f = ds.findField(name.trimmed());
        if (!f || !f->isData()) continue;
        const QVariant v = f->value();
        if (v.isNull() || (f->type() == FieldType::AutoInc && v.toLongLong() < 0) ||
            (isIntegerType(f->type()) && v.toLongLong() < 0)) {
            ds.activeRecord()->values.set(f->slot_, id);
        }
        break;
    }
}

void DataDriver::updateRecord(Dataset& ds) {
    const QString& text = sql_[int(Statement::Update)];
    if (text.trimmed().isEmpty()) return;
    requireConnection().execute(text, bindParams(Statement::Update, ds));
}

void DataDriver::deleteRecord(Dataset& ds) {
    const QString& text = sql_[int(Statement::Delete)];
    if (text.trimmed().isEmpty()) return;
    requireConnection().execute(text, bindParams(Statement::Delete, ds));
}

sql::ResultSet DataDriver::refreshRecord(Dataset& ds) {
    const QString& text = sql_[int(Statement::Refresh)];
    if (text.trimmed().isEmpty()) return {};
    return requireConnection().select(text, bindParams(Statement::Refresh, ds));
}

}  // namespace data
