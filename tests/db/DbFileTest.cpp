#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "DbTestSupport.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/SchemaUpgrade.h"
#include "fixtures/DamagedDb.h"
#include "fixtures/FileAccess.h"

using namespace db;

namespace {

const QString kVersion = QStringLiteral("2.0.9.36");

// Writes a file with SQLite alone, as another program would.
void writeWithSqlite(const QString& path, const char* script) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, &err);
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

// Everything in the folder of a file, so that a file left beside it is seen.
QStringList folderEntries(const QString& path) {
    return QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A current file with enough goods for the goods table and its index to fill pages of their own.
QString shopFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    DatabaseCreator::createNew(path, kVersion);
    execOn(path, {QStringLiteral(
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                     "insert into Goods (idtype, mark, price) select i % 7, 'Товар номер ' || i, i from n")});
    return path;
}

struct ForeignCase {
    const char* name;
    const char* script;  // what the other program wrote
    const char* refusal;
};
void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

// A file of another program is looked at without being changed: not a byte, not its journal mode,
// no files beside it.
TEST_P(ForeignFile, IsRefusedAndLeftExactlyAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    writeWithSqlite(path, GetParam().script);
    const QByteArray before = fileBytes(path);
    const QStringList entries = folderEntries(path);

    try {
        DbFile::open(path);
        ADD_FAILURE() << "the file was opened";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().refusal))) << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(folderEntries(path), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFile,
    ::testing::Values(
        ForeignCase{"NotesInRollbackJournal",
                    "create table notes (t text); insert into notes values ('купить хлеб');",
                    "другой программы"},
        ForeignCase{"NotesInWriteAheadLog",
                    "pragma journal_mode=wal; create table notes (t text); insert into notes values ('x');",
                    "другой программы"},
        ForeignCase{"EmptyDatabase", "pragma user_version = 3;", "другой программы"},
        ForeignCase{"ShopWithoutJournal",
                    "create table Goods (idgoods integer primary key); create table Types (idtype integer);"
                    "create table Edizm (ided integer); create table Owner (idow integer);"
                    "create table Kind (idk integer); create table Naklad (idnakl integer);"
                    "create table Rekvizit (idr integer); create table WSold (idgoods integer);",
                    "нет таблиц Journal"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// A damaged file is refused when it is opened and by the upgrade, and nothing is written to it.
TEST_P(DamagedFile, IsRefusedWithoutAWrite) {
    QTemporaryDir dir;
    const QString path = shopFile(dir);
    damageDatabase(path, GetParam());
    const QByteArray before = fileBytes(path);

    try {
        DbFile::open(path);
        ADD_FAILURE() << "the damaged file was opened";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("повреждён"))) << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(folderEntries(path), QStringList{QStringLiteral("shop.db")});

    // An upgrade on a connection that is already open checks the file first.
    try {
        sql::ConnectionPtr c = sql::Connection::open(path);
        SchemaUpgrade(*c, QStringLiteral("9.9")).run();
        ADD_FAILURE() << "the damaged file was upgraded";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("повреждён"))) << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         ::testing::Values(Damage::TablePage, Damage::IndexPage, Damage::Truncated),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return damageName(info.param).toStdString();
                         });

struct ReadOnlyCase {
    const char* name;
    bool folder;  // the folder is protected, else the file
    const char* refusal;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlyPlace : public ::testing::TestWithParam<ReadOnlyCase> {};

// A database that cannot be written is refused for work with a message that says why, can still be
// read, and nothing is left beside it.
TEST_P(ReadOnlyPlace, RefusedForWritingButReadable) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shop"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("shop.db"));
    DatabaseCreator::createNew(path, kVersion);
    const QByteArray before = fileBytes(path);
    WriteProtected protect(GetParam().folder ? folder : path);

    asOrdinaryUser([&] {
        try {
            DbFile::open(path);
            ADD_FAILURE() << "opened for writing";
        } catch (const sql::EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().refusal)))
                << e.message().toStdString();
        }
        try {
            sql::ConnectionPtr c = DbFile::open(path, DbFile::Access::ReadOnly);
            EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from Kind")).toInt(), 8);
        } catch (const sql::EDatabaseError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    });
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(folderEntries(path), QStringList{QStringLiteral("shop.db")});
}

INSTANTIATE_TEST_SUITE_P(Places, ReadOnlyPlace,
                         ::testing::Values(ReadOnlyCase{"File", false, "защищён от записи"},
                                           ReadOnlyCase{"Folder", true, "нельзя записывать"}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
