#include "db/DatabaseCreator.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>

#include "db/DbFile.h"
#include "db/FixedRows.h"
#include "db/Schema.h"
#include "db/StockValueRecord.h"
#include "db/StoredQueries.h"
#include "platform/OutputFile.h"

namespace db {

namespace {

// New files this process is building now.
QMutex& buildingMutex() {
    static QMutex mutex;
    return mutex;
}
QSet<QString>& buildingFiles() {
    static QSet<QString> files;
    return files;
}

}  // namespace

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

namespace {

// Removes the building files of earlier writers for this path that were killed half-way
// ("NAME.new-XXXXXX" with its log files) and that no running writer holds.
void removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QDir folder(info.absolutePath());
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.new-[A-Za-z0-9]{6}(-wal|-shm|-journal)?$"));
    QStringList bases, companions;
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch()) continue;
        (m.captured(1).isEmpty() ? bases : companions) << folder.filePath(entry);
    }
    for (const QString& base : bases) {
        {
            QMutexLocker lock(&buildingMutex());
            if (buildingFiles().contains(base)) continue;  // this process builds it right now
        }
        // A writer holds its file locked until it is moved into place: a file nobody holds is
        // the remains of a writer that was killed.
        const int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (free) DbFile::remove(base);
    }
    // A log or shared-memory file whose building file is gone belongs to nobody.
    for (const QString& companion : companions) {
        static const QRegularExpression suffix(QStringLiteral("-(wal|shm|journal)$"));
        QString base = companion;
        base.remove(suffix);
        if (!QFileInfo::exists(base)) QFile::remove(companion);
    }
}

}  // namespace

void DatabaseCreator::writeNewFile(const QString& path, const Content& fill) {
    if (path.trimmed().isEmpty())
        throw sql::EDatabaseError(QStringLiteral("Не задано имя файла базы данных"));
    if (QFileInfo::exists(path))
        throw sql::EDatabaseError(QStringLiteral("Файл «%1» уже существует").arg(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw sql::EDatabaseError(QStringLiteral("Не удалось создать папку «%1»: %2")
                                      .arg(info.absolutePath(), fileErrorText(errno)));
    removeLeftovers(path);
    // A unique name beside the target (so the final move stays on one disk). The reserving handle
    // holds a lock on the file (independent of the engine's own locks) until the file is moved
    // into place, so that another run for the same target sees it is in use.
    QTemporaryFile reserve(info.absoluteFilePath() + QStringLiteral(".new-XXXXXX"));
    reserve.setAutoRemove(false);
    errno = 0;
    if (!reserve.open())
        throw sql::EDatabaseError(QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                                      .arg(info.absolutePath(), fileErrorText(errno)));
    const QString building = reserve.fileName();
    ::flock(reserve.handle(), LOCK_EX | LOCK_NB);
    {
        QMutexLocker lock(&buildingMutex());
        buildingFiles().insert(building);
    }
    const auto released = qScopeGuard([&] {
        // Closed only after the engine has closed the file: closing a handle drops every lock this
        // process holds on the file, the engine's too.
        reserve.close();
        QMutexLocker lock(&buildingMutex());
        buildingFiles().remove(building);
    });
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
                c.executeNative(createTableSql(table));
                for (const ColumnDef& column : table.columns)
                    if (column.type == ColType::Currency)
                        for (const QString& trigger : moneyRoundingSql(table.name, column.name))
                            c.executeNative(trigger);
            }
            for (const IndexDef& i : Schema::indexes()) c.executeNative(createIndexSql(i));
            c.executeNative(stockValueTriggerSql());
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
            c.executeNative(
                createTableSql(t, t.name == QLatin1String("Goods") ? stockRules : QMap<QString, QString>()));
        StoredQueries::install(c);
        tx.commit();
    });
}

}  // namespace db
