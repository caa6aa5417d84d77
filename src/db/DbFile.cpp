#include "db/DbFile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <vector>

#include "db/FileChecks.h"
#include "db/Schema.h"
#include "platform/OutputFile.h"
#include "platform/sql/EngineError.h"

namespace db {

namespace {

// The tables every file of the program has, from the oldest structure on.
QStringList missingBaseTables(sql::Connection& c) {
    QStringList present;
    for (const QVariantList& row :
         c.select(QStringLiteral("select name from sqlite_master where type = 'table'")).rows)
        present << row.value(0).toString().toLower();
    QStringList missing;
    for (const TableDef& t : Schema::oldStructureTables())
        if (!present.contains(t.name.toLower())) missing << t.name;
    return missing;
}

bool damagedCode(int engineCode) {
    return (engineCode & 0xff) == SQLITE_CORRUPT || (engineCode & 0xff) == SQLITE_NOTADB;
}

QByteArray quotedName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + q.toUtf8() + '"';
}

// Steps a statement to its first row; what the engine finds on the way raises. A
// statement the engine cannot plan (an index it may not name for a plain scan) is passed over: the
// full check reads that index.
void stepFirstRow(sql::Connection& c, const QByteArray& text) {
    sqlite3* db = c.handle();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const int code = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    const QString engineText = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (code == SQLITE_OK || (!stmt && (code & 0xff) == SQLITE_ERROR)) return;
    // A damaged page or a file that is no database becomes its message in DbFile::open.
    throw sql::engineError(code, engineText, QString::fromUtf8(text));
}

// What opening checks, because it costs the same few pages on a file of any size: the header (the
// engine's own reading of it also compares the length of the file with the page count the header
// records, which finds a file cut short), the schema (the catalogue of tables and indexes is read
// whole and parsed), the program's tables (by open()), and the first pages of every table and index,
// from the root down to the first row, which finds a page header broken by a failing disk or a stray
// write on the pages every statement starts from. Reading every page, and comparing every index with
// its table, is the full integrity check's work: the program runs it in the background once
// connected, the upgrade runs it before changing anything, and `tovarix-admin check` on demand; a
// one-shot command on a large shop would otherwise pay for reading the whole file before any work.
void requireSoundStructure(sql::Connection& c) {
    struct Tree {
        QString type, name, table;
    };
    std::vector<Tree> trees;
    for (const QVariantList& row :
         c.select(QStringLiteral("select type, name, tbl_name from sqlite_master "
                                 "where rootpage > 0 and type in ('table', 'index')"))
             .rows)
        trees.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toString()});
    for (const Tree& t : trees) {
        if (t.type == QLatin1String("table"))
            stepFirstRow(c, "select 1 from " + quotedName(t.name) + " not indexed limit 1");
        else
            stepFirstRow(
                c, "select 1 from " + quotedName(t.table) + " indexed by " + quotedName(t.name) + " limit 1");
    }
}

}  // namespace

bool DbFile::isDatabase(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) return false;
    // The header is read through SQLite's own file handle. Opening and closing the file any other
    // way would drop the locks this process holds on it through its open connections, and another
    // copy of the program closing the file could then take the file for its own and delete the
    // write-ahead log this process still writes to.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_file* file = nullptr;
    char header[16] = {};
    const bool read = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
                      file && file->pMethods &&
                      file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK;
    sqlite3_close(db);
    return read && std::memcmp(header, "SQLite format 3\0", sizeof header) == 0;
}

QString DbFile::notFoundMessage(const QString& path) {
    return QStringLiteral("Файл базы данных «%1» не найден").arg(path);
}

QString DbFile::notDatabaseMessage(const QString& path) {
    return QStringLiteral("Файл «%1» не является базой данных").arg(path);
}

QString DbFile::otherProgramMessage(const QString& path) {
    return QStringLiteral(
               "Файл «%1» — база данных другой программы: в нём нет таблиц товаров и накладных. "
               "Файл оставлен без изменений; выберите файл базы данных этой программы.")
        .arg(path);
}

QString DbFile::missingTablesMessage(const QString& path, const QStringList& tables) {
    return QStringLiteral(
               "В базе данных «%1» нет таблиц %2: это не база данных программы или её части удалены. "
               "Файл оставлен без изменений.")
        .arg(path, tables.join(QStringLiteral(", ")));
}

QString DbFile::damagedMessage(const QString& path, const QString& findings) {
    return QStringLiteral(
               "Файл базы данных «%1» повреждён: проверка целостности нашла ошибки. Работать с ним нельзя, "
               "файл оставлен без изменений; восстановите базу из резервной копии.\nНайдено: %2")
        .arg(path, findings);
}

QString DbFile::writeProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.isWritable())
        return QStringLiteral(
                   "Файл базы данных «%1» защищён от записи: изменять его нельзя. Разрешите запись в файл "
                   "(снимите атрибут «только чтение») или скопируйте его в папку, где запись разрешена.")
            .arg(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral(
                   "В папку «%1» нельзя записывать, а при работе с базой данных «%2» рядом с ней создаются "
                   "служебные файлы. Разрешите запись в папку или перенесите базу в другую папку.")
            .arg(QDir::toNativeSeparators(folder), info.fileName());
    return {};
}

QString fileAccessProblem(const QString& path) {
    if (path.isEmpty()) return DbFile::notFoundMessage(path);
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) return DbFile::notFoundMessage(path);
        if (error == EACCES)
            return QStringLiteral(
                       "Нет доступа к файлу базы данных «%1»: нет прав на вход в папку «%2» или одну из "
                       "папок над ней. Разрешите доступ к папке или перенесите базу в другую папку.")
                .arg(path, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return QStringLiteral("Не удалось открыть файл базы данных «%1»: %2").arg(path, fileErrorText(error));
    }
    if (S_ISDIR(st.st_mode)) return QStringLiteral("«%1» — это папка, а не файл базы данных").arg(path);
    if (::access(name.constData(), R_OK) != 0)
        return QStringLiteral(
                   "Нет прав на чтение файла базы данных «%1»: %2. Разрешите чтение файла тому, кто "
                   "работает с программой.")
            .arg(path, fileErrorText(errno));
    return {};
}

namespace {
constexpr int kMostFindings = 20;

QStringList findingsOf(const QStringList& rows) {
    return rows == QStringList{QStringLiteral("ok")} ? QStringList() : rows;
}
}  // namespace

QStringList integrityFindings(sql::Connection& c) {
    QStringList rows;
    try {
        for (const QVariantList& row :
             c.select(QStringLiteral("PRAGMA integrity_check(%1)").arg(kMostFindings)).rows)
            rows << row.value(0).toString();
    } catch (const sql::EDatabaseError& e) {
        if (!damagedCode(e.engineCode())) throw;
        rows = QStringList{e.engineText()};
    }
    return findingsOf(rows);
}

QStringList integrityFindings(const QString& path) {
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text =
            QByteArrayLiteral("PRAGMA integrity_check(") + QByteArray::number(kMostFindings) + ')';
        int rc = sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (rc != SQLITE_DONE) rows << QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
    } else {
        rows << QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
    }
    sqlite3_close(db);
    return findingsOf(rows);
}

void requireSound(sql::Connection& c) {
    const QStringList findings = integrityFindings(c);
    if (!findings.isEmpty())
        throw sql::EDatabaseError(DbFile::damagedMessage(c.filePath(), findings.join(QStringLiteral("; "))));
}

QString damagedWhileOpenMessage(const QString& path, const QStringList& findings) {
    return QStringLiteral(
               "Проверка целостности нашла повреждения в файле базы данных «%1». Чтобы не испортить "
               "данные ещё больше, изменения в базе запрещены: её можно только просматривать. Проверьте "
               "файл командой «tovarix-admin check %1» и восстановите базу из резервной копии.\nНайдено: %2")
        .arg(path, findings.join(QStringLiteral("; ")));
}

sql::ConnectionPtr DbFile::open(const QString& path, Access access) {
    if (const QString problem = fileAccessProblem(path); !problem.isEmpty())
        throw sql::EDatabaseError(problem);
    if (!isDatabase(path)) throw sql::EDatabaseError(notDatabaseMessage(path));
    // Everything is checked through a reader first: a file that is not sound, or not the
    // program's, is never opened for writing (which would switch its journal to the write-ahead
    // log and leave files beside it).
    sql::ConnectionPtr reader;
    try {
        reader = sql::Connection::open(path, sql::Connection::OpenMode::ReadOnly);
        const QStringList missing = missingBaseTables(*reader);
        if (missing.size() == int(Schema::oldStructureTables().size()))
            throw sql::EDatabaseError(otherProgramMessage(path));
        if (!missing.isEmpty()) throw sql::EDatabaseError(missingTablesMessage(path, missing));
        requireSoundStructure(*reader);
    } catch (const sql::EDatabaseError& e) {
        if ((e.engineCode() & 0xff) == SQLITE_NOTADB) throw sql::EDatabaseError(notDatabaseMessage(path));
        if (damagedCode(e.engineCode())) throw sql::EDatabaseError(damagedMessage(path, e.engineText()));
        throw;
    }
    if (access == Access::ReadOnly) return reader;
    reader.reset();
    const QString problem = writeProblem(path);
    if (!problem.isEmpty()) throw sql::EDatabaseError(problem);
    return sql::Connection::open(path, sql::Connection::OpenMode::MustExist);
}

void DbFile::remove(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

}  // namespace db
