/*
 * Builds a text snapshot of a database file, covering its tables' columns and rows, its indexes,
 * views and triggers, through a connection from DbFile::open, so that two files can be compared by
 * plain string lists. It also offers two helpers that run statements on a file or read one value
 * from it. Each helper opens its own connection for just that call.
 */
#include "DbTestSupport.h"

#include "db/DbFile.h"
#include "db/SchemaModel.h"

namespace {
// A null becomes a visible marker rather than an empty string, so that a null and an empty text
// value stay different in a snapshot.
QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}
}  // namespace

DbSnapshot DbSnapshot::of(const QString& path) {
    DbSnapshot s;
    sql::ConnectionPtr c = db::DbFile::open(path);
    const sql::ResultSet master =
        c->selectNative(QStringLiteral("select type, name, tbl_name from sqlite_master order by name"));
    for (const QVariantList& m : master.rows) {
        const QString type = m[0].toString(), name = m[1].toString();
        // Objects that SQLite makes itself have names starting with "sqlite_", and these are
        // skipped so that only the program's own objects are compared.
        if (name.startsWith(QLatin1String("sqlite_"))) continue;
        if (type == QLatin1String("view")) s.views << name;
        if (type == QLatin1String("trigger")) s.triggers << m[2].toString() + QStringLiteral(": ") + name;
        if (type == QLatin1String("index")) {
            const sql::ResultSet info =
                c->selectNative(QStringLiteral("PRAGMA index_info(%1)").arg(db::quoteIdent(name)));
            QStringList cols;
            // Column 2 of index_info is the indexed column's name, so an index on Goods(mark) is
            // recorded as "Goods(mark)".
            for (const QVariantList& r : info.rows) cols << r[2].toString();
            s.indexes << QStringLiteral("%1(%2)").arg(m[2].toString(), cols.join(QLatin1Char(',')));
        }
        // Only tables go on to columns and rows; views, triggers and indexes stop here.
        if (type != QLatin1String("table")) continue;
        const sql::ResultSet info =
            c->selectNative(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdent(name)));
        QStringList cols;
        // The table_info fields 1 to 5 are name, type, notnull, default and pk, and they are
        // joined in that order.
        for (const QVariantList& r : info.rows)
            cols << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r[1].toString(), r[2].toString(), r[3].toString(), text(r[4]), r[5].toString());
        // The column lines are sorted, so two tables with the same columns in a different order
        // give the same snapshot.
        cols.sort();
        s.columns[name] = cols;
        const sql::ResultSet data =
            c->selectNative(QStringLiteral("select * from %1 order by rowid").arg(db::quoteIdent(name)));
        QStringList rows;
        for (const QVariantList& r : data.rows) {
            QStringList values;
            for (const QVariant& v : r) values << text(v);
            rows << values.join(QLatin1Char('|'));
        }
        s.rows[name] = rows;
    }
    // The rows from sqlite_master come in index-name order, so the "table(columns)" strings are
    // sorted again to compare by table.
    s.indexes.sort();
    return s;
}

void execOn(const QString& path, const QStringList& statements) {
    sql::ConnectionPtr c = db::DbFile::open(path);
    for (const QString& st : statements) c->executeNative(st);
}

QVariant scalarOn(const QString& path, const QString& statement) {
    sql::ConnectionPtr c = db::DbFile::open(path);
    const sql::ResultSet r = c->selectNative(statement);
    // A statement that returns no rows gives a null QVariant instead of failing.
    return r.isEmpty() ? QVariant() : r.rows[0].value(0);
}
