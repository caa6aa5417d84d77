#include "db/DatabaseCreator.h"

#include <QDir>
#include <QFileInfo>

#include "db/DbFile.h"
#include "db/FixedRows.h"
#include "db/NativeSql.h"
#include "db/Schema.h"
#include "db/StoredQueries.h"

namespace db {

QString DatabaseCreator::createTableSql(const TableDef& table, const QMap<QString, QString>& rules) {
    QStringList parts;
    for (const ColumnDef& c : table.columns) {
        QString def = columnDefinition(c.name, c.type, c.size);
        if (rules.contains(c.name))
            def += QStringLiteral(" CHECK (%1 %2)").arg(quoteIdent(c.name), rules[c.name]);
        parts << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdent(table.name), parts.join(QStringLiteral(", ")));
}

QString DatabaseCreator::createIndexSql(const IndexDef& index) {
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(quoteIdent(index.name), quoteIdent(index.table), quoteIdent(index.column));
}

void DatabaseCreator::writeNewFile(const QString& path, const QString& version, Filler fill) {
    if (QFileInfo::exists(path))
        throw sql::EDatabaseError(QStringLiteral("Файл «%1» уже существует").arg(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw sql::EDatabaseError(QStringLiteral("Не удалось создать папку «%1»").arg(info.absolutePath()));
    try {
        sql::ConnectionPtr c = sql::Connection::open(path, sql::Connection::OpenMode::CreateIfMissing);
        sql::Transaction t(*c);
        fill(*c, version);
        t.commit();
    } catch (...) {
        DbFile::remove(path);
        throw;
    }
}

void DatabaseCreator::createNew(const QString& path, const QString& version) {
    writeNewFile(path, version, [](sql::Connection& c, const QString& v) {
        for (const TableDef& t : Schema::tables()) NativeSql::exec(c, createTableSql(t));
        for (const IndexDef& i : Schema::indexes()) NativeSql::exec(c, createIndexSql(i));
        StoredQueries::install(c);
        FixedRows::insertNumbered(c);
        FixedRows::addVersion(c, v);
    });
}

void DatabaseCreator::createOldStructure(const QString& path) {
    writeNewFile(path, QString(), [](sql::Connection& c, const QString&) {
        const QMap<QString, QString> stockRules{{QStringLiteral("rest1"), QStringLiteral(">= 0")},
                                                {QStringLiteral("rest2"), QStringLiteral(">= 0")}};
        for (const TableDef& t : Schema::oldStructureTables())
            NativeSql::exec(
                c,
                createTableSql(t, t.name == QLatin1String("Goods") ? stockRules : QMap<QString, QString>()));
        StoredQueries::install(c);
    });
}

}  // namespace db
