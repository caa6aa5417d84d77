/*
 * Writes a dataset's pending row changes back to its update table as generated insert, update and
 * delete statements, then rereads the row so the record holds what the database stored. Each
 * statement uses only data fields whose names appear among the table's columns, which are read
 * from an empty select and cached. whereClause locates the row for update, delete and reread by
 * key fields, falling back to InWhere fields and then to every table column. The update table must
 * be known at construction and a connection must exist at each statement, otherwise EDatasetError
 * is raised.
 */
#include "platform/data/GeneratedUpdates.h"

#include "platform/data/Dataset.h"

namespace data {

GeneratedUpdates::GeneratedUpdates(Dataset& ds) : ds_(ds), table_(ds.updateTable()) {
    if (table_.isEmpty())
        throw EDatasetError(
            QStringLiteral("Не удается определить таблицу для сохранения изменений набора данных '%1'")
                .arg(ds.name()));
}

sql::Connection& GeneratedUpdates::connection() const {
    if (!ds_.connection())
        throw EDatasetError(
            QStringLiteral("Нет соединения с базой данных для набора данных '%1'").arg(ds_.name()));
    return *ds_.connection();
}

QStringList GeneratedUpdates::tableColumns() const {
    if (columns_.isEmpty())
        columns_ = connection().select(QStringLiteral("select * from [%1] where 1=0").arg(table_)).columns;
    return columns_;
}

bool GeneratedUpdates::isTableColumn(const Field& f) const {
    return f.isData() && tableColumns().contains(f.name(), Qt::CaseInsensitive);
}

QString GeneratedUpdates::whereClause(sql::Params& params, bool old) const {
    std::vector<const Field*> keys;
    for (auto& f : ds_.fields())
        if (isTableColumn(*f) && (f->updateFlags() & InKey)) keys.push_back(f.get());
    // With no InKey field, the InWhere fields locate the row; with neither, every table column
    // does.
    if (keys.empty())
        for (auto& f : ds_.fields())
            if (isTableColumn(*f) && (f->updateFlags() & InWhere)) keys.push_back(f.get());
    if (keys.empty())
        for (auto& f : ds_.fields())
            if (isTableColumn(*f)) keys.push_back(f.get());
    QStringList parts;
    int n = 0;
    for (const Field* f : keys) {
        const QVariant v = old ? f->oldValue() : f->value();
        // A null is matched with "is null", since "= null" matches no row in SQL; it takes no
        // parameter.
        if (v.isNull()) {
            parts << QStringLiteral("[%1] is null").arg(f->name());
        } else {
            // Parameters are named w0, w1, … so they never clash with the v0, v1, … set parameters
            // that updateRow puts into the same map.
            const QString p = QStringLiteral("w%1").arg(n++);
            parts << QStringLiteral("[%1]=:%2").arg(f->name(), p);
            params[p] = v;
        }
    }
    return parts.join(QStringLiteral(" and "));
}

void GeneratedUpdates::insertRow() {
    QStringList names, values;
    sql::Params params;
    int n = 0;
    for (auto& f : ds_.fields()) {
        if (!isTableColumn(*f) || !(f->updateFlags() & InUpdate) || f->type() == FieldType::AutoInc) continue;
        const QVariant v = f->value();
        // Null values are left out so the table's defaults apply; with nothing left, the row is
        // inserted with default values.
        if (v.isNull()) continue;
        const QString p = QStringLiteral("v%1").arg(n++);
        names << QStringLiteral("[%1]").arg(f->name());
        values << QLatin1Char(':') + p;
        params[p] = v;
    }
    QString text = names.isEmpty() ? QStringLiteral("insert into [%1] default values").arg(table_)
                                   : QStringLiteral("insert into [%1] (%2) values (%3)")
                                         .arg(table_, names.join(QStringLiteral(", ")),
                                              values.join(QStringLiteral(", ")));
    connection().execute(text, params);
    // The counter the database gave the row goes into the counter field, or into a key field that
    // has no value yet.
    const qint64 id = connection().lastInsertId();
    Record* r = ds_.activeRecord();
    for (auto& f : ds_.fields()) {
        if (!isTableColumn(*f)) continue;
        const bool counter = f->type() == FieldType::AutoInc;
        const bool emptyKey =
            (f->updateFlags() & InKey) && (f->value().isNull() || f->value().toLongLong() < 0);
        // Only the first counter field, or key field that is null or negative, takes the id, and
        // only when the database returned a positive one; resync then fills in the rest.
        if ((counter || emptyKey) && id > 0) {
            r->values.set(f->slot_, id);
            break;
        }
    }
    resync();
}

void GeneratedUpdates::updateRow() {
    QStringList sets;
    sql::Params params;
    int n = 0;
    for (auto& f : ds_.fields()) {
        if (!isTableColumn(*f) || !(f->updateFlags() & InUpdate) || f->type() == FieldType::AutoInc) continue;
        const QVariant v = f->value(), old = f->oldValue();
        // Unchanged fields are left out of the set list; a change between null and non-null always
        // counts.
        if (v.isNull() == old.isNull() && v == old) continue;
        const QString p = QStringLiteral("v%1").arg(n++);
        sets << QStringLiteral("[%1]=:%2").arg(f->name(), p);
        params[p] = v;
    }
    if (sets.isEmpty()) return;
    // Old values locate the row as it was read, since key fields may be among those being changed.
    const QString where = whereClause(params, true);
    const int changed = connection().execute(
        QStringLiteral("update [%1] set %2 where %3").arg(table_, sets.join(QStringLiteral(", ")), where),
        params);
    // No affected row means no row matches the old values any more, which is reported as a
    // database error.
    if (changed == 0)
        throw sql::EDatabaseError(QStringLiteral(
            "Не удается найти строку для обновления: возможно, ее изменил или удалил другой пользователь."));
    resync();
}

void GeneratedUpdates::deleteRow() {
    sql::Params params;
    const QString where = whereClause(params, false);
    const int changed =
        connection().execute(QStringLiteral("delete from [%1] where %2").arg(table_, where), params);
    if (changed == 0)
        throw sql::EDatabaseError(QStringLiteral(
            "Не удается найти строку для удаления: возможно, ее изменил или удалил другой пользователь."));
}

sql::ResultSet GeneratedUpdates::reread() {
    sql::Params params;
    const QString where = whereClause(params, false);
    // The dataset's own statement around the row gives the computed columns too; a statement that
    // cannot be nested falls back to the table alone.
    QString own = ds_.sql().trimmed();
    while (own.endsWith(u';')) own.chop(1);
    if (!own.isEmpty()) {
        sql::Params all = params;
        // The where parameters are copied first, then the dataset's own parameters are added so
        // its statement can run.
        for (const QString& p : ds_.paramNames()) all[p] = ds_.param(p);
        // A database error from the nested form is swallowed and the table alone is read instead.
        try {
            return connection().select(QStringLiteral("select * from (%1) where %2").arg(own, where), all);
        } catch (const sql::EDatabaseError&) {
        }
    }
    return connection().select(QStringLiteral("select * from [%1] where %2").arg(table_, where), params);
}

void GeneratedUpdates::resync() {
    bool hasKey = false;
    for (auto& f : ds_.fields())
        if (isTableColumn(*f) && (f->updateFlags() & InKey) && !f->value().isNull()) hasKey = true;
    // Without a key value the row cannot be found again, so the record stays as it is.
    if (!hasKey) return;
    const sql::ResultSet rs = reread();
    // Zero or several matching rows leave the record unchanged.
    if (rs.rows.size() != 1) return;
    Record* r = ds_.activeRecord();
    for (int c = 0; c < rs.columns.size(); ++c) {
        Field* f = ds_.findField(rs.columns[c]);
        // Only columns naming a data field with a slot are copied; other columns of the result are
        // ignored.
        if (f && f->isData() && f->slot_ >= 0) r->values.set(f->slot_, rs.rows.front()[c]);
    }
}

}  // namespace data
