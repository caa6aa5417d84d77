#include "db/DatabaseCreator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

QStringList DatabaseCreator::moneyRoundingSql(const QString& table, const QString& column) {
    const QString t = quoteIdent(table), c = quoteIdent(column);
    const QString when =
        QStringLiteral("WHEN typeof(NEW.%1) = 'real' AND NEW.%1 <> round(NEW.%1, 4) ").arg(c);
    const QString body =
        QStringLiteral("BEGIN UPDATE %1 SET %2 = round(%2, 4) WHERE rowid = NEW.rowid; END").arg(t, c);
    const QString name = table + u'_' + column + QStringLiteral("_money_");
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW ")
                    .arg(quoteIdent(name + QStringLiteral("insert")), t) +
                when + body,
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW ")
                    .arg(quoteIdent(name + QStringLiteral("update")), c, t) +
                when + body};
}

void DatabaseCreator::writeNewFile(const QString& path, const Content& fill) {
    if (QFileInfo::exists(path))
        throw sql::EDatabaseError(QStringLiteral("Файл «%1» уже существует").arg(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw sql::EDatabaseError(QStringLiteral("Не удалось создать папку «%1»").arg(info.absolutePath()));
    // A unique name beside the target (so the final move stays on one disk); the reserving handle
    // is closed before the engine opens the file.
    QString building;
    {
        QTemporaryFile reserve(info.absoluteFilePath() + QStringLiteral(".new-XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw sql::EDatabaseError(QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                                          .arg(info.absolutePath(), reserve.errorString()));
        building = reserve.fileName();
    }
    try {
        {
            sql::ConnectionPtr c =
                sql::Connection::open(building, sql::Connection::OpenMode::CreateIfMissing);
            fill(*c);
        }
        // Closing the last connection has moved the log into the file and removed it.
        if (QFileInfo::exists(building + QStringLiteral("-wal")))
            throw sql::EDatabaseError(QStringLiteral("Не удалось завершить запись файла «%1»").arg(building));
        // The move never replaces a file that appeared at the path meanwhile.
        if (!QFile::rename(building, path)) {
            if (QFileInfo::exists(path))
                throw sql::EDatabaseError(QStringLiteral("Файл «%1» уже существует").arg(path));
            throw sql::EDatabaseError(
                QStringLiteral("Не удалось переименовать «%1» в «%2»").arg(building, path));
        }
    } catch (...) {
        DbFile::remove(building);
        throw;
    }
}

void DatabaseCreator::createNew(const QString& path, const QString& version, const Content& content) {
    writeNewFile(path, [&](sql::Connection& c) {
        {
            sql::Transaction tx(c);
            for (const TableDef& table : Schema::tables()) {
                NativeSql::exec(c, createTableSql(table));
                for (const ColumnDef& column : table.columns)
                    if (column.type == ColType::Currency)
                        for (const QString& trigger : moneyRoundingSql(table.name, column.name))
                            NativeSql::exec(c, trigger);
            }
            for (const IndexDef& i : Schema::indexes()) NativeSql::exec(c, createIndexSql(i));
            StoredQueries::install(c);
            FixedRows::insertNumbered(c);
            FixedRows::addVersion(c, version);
            tx.commit();
        }
        if (content) content(c);
    });
}

void DatabaseCreator::createOldStructure(const QString& path) {
    writeNewFile(path, [](sql::Connection& c) {
        sql::Transaction tx(c);
        const QMap<QString, QString> stockRules{{QStringLiteral("rest1"), QStringLiteral(">= 0")},
                                                {QStringLiteral("rest2"), QStringLiteral(">= 0")}};
        for (const TableDef& t : Schema::oldStructureTables())
            NativeSql::exec(
                c,
                createTableSql(t, t.name == QLatin1String("Goods") ? stockRules : QMap<QString, QString>()));
        StoredQueries::install(c);
        tx.commit();
    });
}

}  // namespace db
