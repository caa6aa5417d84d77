/*
 * Runs the admin command-line tool in-process through cli::AdminTool and checks each command end
 * to end: exit code 2 for wrong usage, 1 for a refusal or failure, and 0 for success. The fixture
 * gives each test its own temporary folder and TempSettings, and captures standard output and
 * error text. Many tests compare a file's bytes and the folder listing before and after a command.
 * This shows that a refused command writes nothing, leaves no side files and stores no path.
 * Helpers build missing, foreign, damaged or write-protected files so that the create, upgrade,
 * sql, demo, prepare-default and movements commands can be exercised.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "cli/AdminTool.h"
#include "cli/DemoCommand.h"
#include "cli/DemoPartners.h"
#include "cli/DemoShopBuilder.h"
#include "cli/DemoWaybills.h"
#include "cli/SqlCommand.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/DbVersion.h"
#include "db/StoredDbPath.h"
#include "fixtures/DamagedDb.h"
#include "fixtures/FileAccess.h"
#include "fixtures/PdfText.h"
#include "fixtures/ServerDatabase.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"

namespace {

// Outcome of one tool run: exit code, everything written to standard output, and everything
// written to the error stream.
struct Result {
    int code;
    QString out;
    QString err;
};

class AdminToolTest : public ::testing::Test {
protected:
    // Each call builds a fresh AdminTool on string-backed streams, so output from one run never
    // leaks into the next.
    Result run(const QStringList& args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int code = cli::AdminTool(o, e).run(args);
        return {code, out, err};
    }
    // A path inside this test's temporary folder; the file need not exist yet.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Only standard output is returned, so a failing statement shows up as a mismatch in the
    // printed text rather than in the exit code.
    QString sqlOut(const QString& file, const QString& statement) {
        return run({QStringLiteral("sql"), file, statement}).out;
    }
    // QTemporaryDir removes the folder and everything left in it when the fixture is destroyed.
    QTemporaryDir dir;
    TempSettings settings;
};

TEST_F(AdminToolTest, HelpListsEveryCommand) {
    const Result r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    // Each command name must open an indented help line ("\n  name "), so a name that only appears
    // inside another command's description does not count.
    for (const char* c : {"create", "upgrade", "sql", "post", "movements", "demo", "prepare-default"})
        EXPECT_TRUE(r.out.contains(QStringLiteral("\n  %1 ").arg(QString::fromLatin1(c)))) << c;
    const Result demo = run({QStringLiteral("demo"), QStringLiteral("--help")});
    EXPECT_EQ(demo.code, 0);
    EXPECT_TRUE(demo.out.contains(QStringLiteral("--goods N")));
    EXPECT_TRUE(demo.out.contains(QStringLiteral("--waybills M")));
}

TEST_F(AdminToolTest, WrongUsageExitsWithTwo) {
    // Covers no arguments, an unknown command, create without a file, a non-numeric --goods value
    // and an unknown option.
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("create")},
        {QStringLiteral("demo"), path(QStringLiteral("a.db")), QStringLiteral("--goods"),
         QStringLiteral("many")},
        {QStringLiteral("demo"), path(QStringLiteral("a.db")), QStringLiteral("--colour=red")}};
    for (const QStringList& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Both bad demo invocations are rejected before anything is created at the path.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.db"))));
}

TEST_F(AdminToolTest, CreateRefusesAnExistingFile) {
    const QString file = path(QStringLiteral("shop.db"));
    EXPECT_EQ(run({QStringLiteral("create"), file}).code, 0);
    // Create fills the reference data: the Kind row with idk 8 must already be present.
    EXPECT_EQ(sqlOut(file, QStringLiteral("select kind from Kind where idk = 8")),
              QStringLiteral("kind\nВозврат поставщику\n"));
    const Result again = run({QStringLiteral("create"), file});
    EXPECT_EQ(again.code, 1);
    // The second create must quote the exact path in its refusal and must not touch the existing
    // file.
    EXPECT_EQ(again.err, QStringLiteral("Ошибка: Файл «%1» уже существует\n").arg(file));
}

// create and upgrade take a server address as well as a file: a new shop in an empty database, the
// structure brought up to date; a database that is not empty is not created over.
TEST_F(AdminToolTest, CreateAndUpgradeAShopOnAServer) {
    // Skipped unless a database server is reachable.
    SKIP_WITHOUT_SERVER();
    // A timestamp suffix keeps the schema name unique between runs against the same server.
    const QString schema = QStringLiteral("admin_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    sql::PgEngine::open(ServerDatabase::serverAddress())
        ->executeNative(QStringLiteral("CREATE SCHEMA ") + schema);
    // The URL-encoded options parameter (%3D is "=") sets search_path, so the tool creates its
    // tables inside the new, empty schema.
    const QString address =
        ServerDatabase::serverAddress() + QStringLiteral("&options=-csearch_path%3D") + schema;
    const Result created = run({QStringLiteral("create"), address});
    EXPECT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.startsWith(QStringLiteral("Создана база данных на сервере")));
    EXPECT_EQ(sql::PgEngine::open(address)
                  ->scalar(QStringLiteral("select kind from Kind where idk = 8"))
                  .toString(),
              QStringLiteral("Возврат поставщику"));
    const Result again = run({QStringLiteral("create"), address});
    EXPECT_EQ(again.code, 1);
    // The schema now holds tables, so the second create is refused as not empty.
    EXPECT_TRUE(again.err.contains(QStringLiteral("не пуста"))) << again.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("upgrade"), address}).code, 0);
    // CASCADE drops the shop's tables together with the schema; EXPECT failures above do not
    // return early, so this cleanup still runs.
    sql::PgEngine::open(ServerDatabase::serverAddress())
        ->executeNative(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
}

// Writes a file with SQLite alone, as another program would.
void writeWithSqlite(const QString& path, const char* script) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QStringList folderEntries(const QString& folder) {
    // Hidden and system entries are included so that journal, -wal or -shm files left beside a
    // database show up; sorting by name makes two listings directly comparable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST_F(AdminToolTest, MissingOrForeignFilesAreRefusedAndLeftAlone) {
    struct FileCase {
        const char* name;
        // An empty function means no file is created, which produces the missing-file case.
        std::function<void(const QString&)> make;  // none: the file does not exist
        const char* reason;
    };
    const FileCase files[] = {
        {"Missing", {}, "не найден"},
        {"Text",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("shopping list");
         },
         "не является базой данных"},
        {"OtherProgramsDatabase",
         [](const QString& p) {
             // The WAL journal mode is stored in the file, so if the tool opened it through
             // SQLite, -wal or -shm side files could appear and the folder check would catch them.
             writeWithSqlite(
                 p, "pragma journal_mode=wal; create table notes (t text); insert into notes values ('x');");
         },
         "другой программы"},
    };
    // Each kind of file gets a fresh folder, so files left by one case cannot affect the next.
    for (const FileCase& f : files) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("notes.db"));
        if (f.make) f.make(file);
        const QByteArray before = fileBytes(file);
        const QStringList entries = folderEntries(folder.path());
        std::vector<std::pair<QStringList, QString>> commands{
            {{QStringLiteral("upgrade"), file}, QString::fromUtf8(f.reason)},
            {{QStringLiteral("sql"), file, QStringLiteral("select 1")}, QString::fromUtf8(f.reason)},
            {{QStringLiteral("sql"), file, QStringLiteral("delete from notes")},
             QString::fromUtf8(f.reason)}};
        // For a missing file, prepare-default and demo are left out, because creating the file
        // there is their normal job.
        if (f.make) {
            commands.push_back({{QStringLiteral("prepare-default"), file}, QString::fromUtf8(f.reason)});
            // Demo refuses for a different reason: the path is already taken, whatever the file
            // holds.
            commands.push_back({{QStringLiteral("demo"), file}, QStringLiteral("уже существует")});
        }
        for (const auto& [args, reason] : commands) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QString::fromLatin1(f.name), args[0]).toStdString());
            const Result r = run(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
            // After each refused command, the file's bytes and the folder listing must be
            // unchanged, and no path may have been stored in the settings.
            EXPECT_EQ(fileBytes(file), before);
            EXPECT_EQ(folderEntries(folder.path()), entries);
            EXPECT_TRUE(db::StoredDbPath::read().isEmpty());
        }
    }
}

// The sql command runs exactly one statement: a second one is refused before anything runs, with
// the message a select with a second statement gets.
TEST_F(AdminToolTest, SqlRunsExactlyOneStatement) {
    const QString file = path(QStringLiteral("shop.db"));
    ASSERT_EQ(run({QStringLiteral("create"), file}).code, 0);
    ASSERT_EQ(
        run({QStringLiteral("sql"), file, QStringLiteral("insert into Goods (mark) values ('Чай')")}).code,
        0);
    const QString refusal = QStringLiteral("Ошибка в тексте SQL: несколько операторов в одном тексте");
    struct Case {
        const char* name;
        const char* statement;
        const char* out;  // empty: refused
    };
    // An empty out string marks a text that must be refused.
    const Case cases[] = {
        {"SelectThenDelete", "select count(*) from Goods; delete from Goods", ""},
        {"CreateThenDelete", "create table t(a); delete from Goods", ""},
        {"PragmaThenDelete", "pragma user_version; delete from Goods", ""},
        {"CreateThenBrokenStatement", "create table t(a); this is not sql", ""},
        {"TrailingSemicolonAndComment", "select count(*) as n from Goods; -- how many", "n\n1\n"},
        {"TriggerWithItsInnerStatements",
         "create trigger t_goods after insert on Goods begin update Goods set sold = 0; update Goods set chk "
         "= 0; end;",
         "0 rows affected\n"},
        {"Pragma", "pragma user_version", "user_version\n0\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Result r = run({QStringLiteral("sql"), file, QString::fromUtf8(k.statement)});
        // Testing the first character tells a refused case (empty string) from one with expected
        // output.
        if (*k.out) {
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(r.out, QString::fromUtf8(k.out));
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("Ошибка: ") + refusal)) << r.err.toStdString();
        }
        // Run after every case: Goods still has its single row and no table t exists, so a refused
        // text ran none of its parts.
        EXPECT_EQ(sqlOut(file, QStringLiteral("select count(*) as n from Goods")), QStringLiteral("n\n1\n"));
        EXPECT_EQ(sqlOut(file, QStringLiteral("select count(*) as n from sqlite_master where name = 't'")),
                  QStringLiteral("n\n0\n"));
    }
}

// A stored select called by name prints its rows; an action query called by name runs.
TEST_F(AdminToolTest, SqlRunsStoredQueriesByName) {
    const QString file = path(QStringLiteral("shop.db"));
    ASSERT_EQ(run({QStringLiteral("create"), file}).code, 0);
    // A bare name with no SQL around it is run as the stored query of that name.
    Result r = run({QStringLiteral("sql"), file, QStringLiteral("SrvrTime")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("servertime"));
    // Converts the current time into the day count the query returns; the tolerance of one whole
    // day absorbs the gap between local server time and UTC-based epoch seconds.
    const double now = QDateTime::currentDateTime().toSecsSinceEpoch() / 86400.0 + 25569;
    EXPECT_NEAR(lines[1].toDouble(), now, 1.0);

    // "exec" runs a stored action query; the new file has nothing for it to change, so it reports
    // 0 rows.
    r = run({QStringLiteral("sql"), file, QStringLiteral("exec QWSold")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("0 rows affected\n"));
}

// The same fixture, run once for each Damage value.
class DamagedFileCommands : public AdminToolTest, public ::testing::WithParamInterface<Damage> {};

// A damaged file is refused by every command and never written to.
TEST_P(DamagedFileCommands, AreRefusedWithoutAWrite) {
    const QString file = path(QStringLiteral("shop.db"));
    // Demo builds a populated file for damageDatabase to corrupt.
    ASSERT_EQ(run({QStringLiteral("demo"), file, QStringLiteral("--goods"), QStringLiteral("500")}).code, 0);
    damageDatabase(file, GetParam());
    const QByteArray before = fileBytes(file);
    for (const QStringList& args : {QStringList{QStringLiteral("upgrade"), file},
                                    QStringList{QStringLiteral("sql"), file, QStringLiteral("select 1")},
                                    QStringList{QStringLiteral("prepare-default"), file}}) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 1) << args[0].toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("повреждён"))) << r.err.toStdString();
        EXPECT_EQ(fileBytes(file), before);
        // The folder must still hold only shop.db: no journal or WAL file may be left by any of
        // the three commands.
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("shop.db")});
    }
    EXPECT_TRUE(db::StoredDbPath::read().isEmpty());
}

// Each instance is named after its kind of damage, so a failure names the damage that caused it.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileCommands,
                         ::testing::Values(Damage::TablePage, Damage::IndexPage, Damage::Truncated),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return damageName(info.param).toStdString();
                         });

// A database that cannot be written: the sql command reads it; changes and the upgrade are refused
// with the reason; nothing is left beside it.
TEST_F(AdminToolTest, WriteProtectedDatabaseIsReadButNotChanged) {
    // folder selects whether the containing folder or the file itself is made read-only; reason is
    // the text the refusal must contain in each case.
    struct Case {
        const char* name;
        bool folder;
        const char* reason;
    };
    for (const Case& k :
         {Case{"File", false, "защищён от записи"}, Case{"Folder", true, "нельзя записывать"}}) {
        SCOPED_TRACE(k.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("shop.db"));
        ASSERT_EQ(run({QStringLiteral("create"), file}).code, 0);
        const QByteArray before = fileBytes(file);
        WriteProtected protect(k.folder ? folder.path() : file);
        // The commands run inside asOrdinaryUser; WriteProtected stays in force for the whole loop
        // body.
        asOrdinaryUser([&] {
            Result r = run({QStringLiteral("sql"), file, QStringLiteral("select count(*) as n from Kind")});
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            // A new shop has 8 Kind rows, so a read-only select still returns the full data.
            EXPECT_EQ(r.out, QStringLiteral("n\n8\n"));
            // A stored select also runs on the protected file.
            r = run({QStringLiteral("sql"), file, QStringLiteral("SrvrTime")});
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            for (const QStringList& args :
                 {QStringList{QStringLiteral("sql"), file, QStringLiteral("delete from Kind")},
                  QStringList{QStringLiteral("upgrade"), file}}) {
                r = run(args);
                EXPECT_EQ(r.code, 1) << args[0].toStdString();
                EXPECT_TRUE(r.err.contains(QString::fromUtf8(k.reason))) << r.err.toStdString();
            }
        });
        // Checked after the protection scope ends: the refused delete and upgrade left the bytes
        // unchanged and created no side files.
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("shop.db")});
    }
}

TEST_F(AdminToolTest, SqlPrintsRowsOrTheNumberChanged) {
    const QString file = path(QStringLiteral("shop.db"));
    ASSERT_EQ(run({QStringLiteral("create"), file}).code, 0);
    // Parameters can be given as "--param" followed by a separate value, or as
    // "--param=name=value"; the text after the first "=" is the value, including a tab and quote
    // marks.
    const Result insert =
        run({QStringLiteral("sql"), file,
             QStringLiteral("insert into Goods (mark, price, idtype) values (:mark, :price, :t)"),
             QStringLiteral("--param"), QStringLiteral("mark=Чай\t«Липтон»"),
             QStringLiteral("--param=price=12.5"), QStringLiteral("--param"), QStringLiteral("t=3")});
    EXPECT_EQ(insert.code, 0) << insert.err.toStdString();
    // Statements that change rows print a count instead of rows.
    EXPECT_EQ(insert.out, QStringLiteral("1 rows affected\n"));
    // Output is tab-separated with a header line; the tab inside mark is printed as \t so the
    // columns stay aligned, and a null catnomer prints as an empty cell.
    EXPECT_EQ(sqlOut(file, QStringLiteral("select idgoods, mark, price, idtype, catnomer from Goods")),
              QStringLiteral("idgoods\tmark\tprice\tidtype\tcatnomer\n1\tЧай\\t«Липтон»\t12.5\t3\t\n"));
    EXPECT_EQ(sqlOut(file, QStringLiteral("update Goods set hidden = -1")),
              QStringLiteral("1 rows affected\n"));
    // A statement the database rejects exits with 1, not the usage code 2.
    const Result bad = run({QStringLiteral("sql"), file, QStringLiteral("select nothing from Nowhere")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("Ошибка: ")));
}

TEST(SqlCommandValues, ParametersAndCells) {
    // Integer text binds as a 64-bit integer, and text with a decimal point binds as a double.
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("42")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("-1.25")).toDouble(), -1.25);
    // A decimal comma is not taken as a number, so the value stays text.
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("1,5")).typeId(), QMetaType::QString);
    // This 23-digit string with leading zeros stays text.
    EXPECT_EQ(cli::SqlCommand::parameterValue(QStringLiteral("00123456789012345678901")).typeId(),
              QMetaType::QString);
    EXPECT_EQ(cli::SqlCommand::cell(QVariant()), QString());
    // Doubles print in their shortest form, so 0.1 + 0.2 shows as 0.3.
    EXPECT_EQ(cli::SqlCommand::cell(0.1 + 0.2), QStringLiteral("0.3"));
    // A backslash is doubled and a newline becomes \n, so each row stays on one output line and
    // escapes cannot be confused with real backslashes.
    EXPECT_EQ(cli::SqlCommand::cell(QStringLiteral("a\\b\nc")), QStringLiteral("a\\\\b\\nc"));
}

TEST_F(AdminToolTest, UpgradeBringsAnOldFileUp) {
    const QString file = path(QStringLiteral("old.db"));
    // --old-structure creates a file whose Goods table lacks chk, so the select that follows
    // fails.
    ASSERT_EQ(run({QStringLiteral("create"), file, QStringLiteral("--old-structure")}).code, 0);
    EXPECT_EQ(run({QStringLiteral("sql"), file, QStringLiteral("select chk from Goods")}).code, 1);
    const Result r = run({QStringLiteral("upgrade"), file});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("Успешно внесены изменения в базу данных\n"));
    // After the upgrade, the reference data is still intact with 8 Kind rows.
    EXPECT_EQ(sqlOut(file, QStringLiteral("select count(*) as n from Kind")), QStringLiteral("n\n8\n"));
}

TEST_F(AdminToolTest, DemoShopIsCompleteAndRepeatable) {
    const QString a = path(QStringLiteral("a.db")), b = path(QStringLiteral("b.db"));
    // Options are written as separate arguments here and in the "=" form for b, so both spellings
    // must give the same shop.
    const Result r = run({QStringLiteral("demo"), a, QStringLiteral("--goods"), QStringLiteral("120"),
                          QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--waybills=0")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("товаров: 120")));
    ASSERT_EQ(run({QStringLiteral("demo"), b, QStringLiteral("--goods=120"), QStringLiteral("--seed=5"),
                   QStringLiteral("--waybills=0")})
                  .code,
              0);
    const QString goods = QStringLiteral("select * from Goods order by idgoods");
    // The same seed and goods count must give byte-for-byte identical Goods output.
    EXPECT_EQ(sqlOut(a, goods), sqlOut(b, goods));

    sql::ConnectionPtr c = db::DbFile::open(a);
    auto count = [&](const QString& statement) {
        // Returns the first column of the first row, as an int.
        return c->selectNative(statement).rows.at(0).value(0).toInt();
    };
    // Every one of the 120 goods must have a unit and a type, a positive purchase price not above
    // its selling price, non-negative stock, and a 13-character barcode.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from Goods g inner join Edizm e on g.ided = e.ided "
                             "inner join Types t on g.idtype = t.idtype where g.price >= g.zak and g.zak > 0 "
                             "and g.rest1 >= 0 and g.rest2 >= 0 and length(g.catnomer) = 13")),
        120);
    EXPECT_GT(count(QStringLiteral("select count(*) from Types where prnt = 0")), 5);
    EXPECT_GT(count(QStringLiteral("select count(*) from Types where prnt > 0")), 10);
    // Exactly one requisite has special 1; each of roles 2 to 4 needs at least one entry with
    // every bank and registration field filled.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Rekvizit where special = 1")), 1);
    for (int role = 2; role <= 4; ++role)
        EXPECT_GT(count(QStringLiteral(
                            "select count(*) from Rekvizit where special = %1 and inn <> '' and rs <> '' "
                            "and mfo <> '' and bank <> '' and adr <> '' and gosreg <> ''")
                            .arg(role)),
                  0)
            << role;
    EXPECT_GT(count(QStringLiteral("select count(*) from Person")), 2);
    // --waybills=0 means no waybills are written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Naklad")), 0);
}

// A demo killed while it writes leaves nothing at the path, so the next demo there succeeds; the
// next run for the same target removes the killed writer's building files, but not those a running
// writer holds.
TEST_F(AdminToolTest, KilledDemoLeavesThePathFree) {
    const QString file = path(QStringLiteral("demo.db"));
    // Two kills leave two sets of building files, because every attempt uses a file of its own.
    for (int kill = 0; kill < 2; ++kill)
        EXPECT_EXIT(
            {
                // The structure is written; the process dies while the shop's content is written.
                db::DatabaseCreator::createNew(
                    file, db::DbVersion::programFileVersion(), [](sql::Connection& c) {
                        c.execute(QStringLiteral("insert into Edizm (ed) values ('шт')"));
                        // _exit skips destructors and any cleanup, just as a killed process would;
                        // EXPECT_EXIT runs this block in a child process.
                        _exit(3);
                    });
            },
            ::testing::ExitedWithCode(3), "");
    // The final path is only filled by a finished build, so the killed writers never created
    // demo.db.
    EXPECT_FALSE(QFile::exists(file));
    const QStringList killed = QDir(dir.path()).entryList({QStringLiteral("demo.db.new-*")}, QDir::Files);
    // At least the building files and their logs remain, all named demo.db.new-<suffix>.
    EXPECT_GE(killed.size(), 2) << killed.join(' ').toStdString();  // the building files and their logs

    // A writer that runs now holds its building file; a log whose building file is gone is nobody's.
    const QString held = path(QStringLiteral("demo.db.new-Held01"));
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::WriteOnly));
    // An exclusive non-blocking flock marks this file as held by a running writer; holder keeps
    // the lock until the test ends.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    // A -wal log with no building file beside it.
    QFile orphan(path(QStringLiteral("demo.db.new-Gone01-wal")));
    ASSERT_TRUE(orphan.open(QIODevice::WriteOnly));
    orphan.close();
    // A building file for a different target, which a demo for demo.db must not touch.
    const QString other = path(QStringLiteral("other.db.new-Other1"));
    QFile otherTarget(other);
    ASSERT_TRUE(otherTarget.open(QIODevice::WriteOnly));
    otherTarget.close();

    const Result r = run({QStringLiteral("demo"), file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Without --goods, demo writes 300 goods.
    EXPECT_EQ(sqlOut(file, QStringLiteral("select count(*) as n from Goods")), QStringLiteral("n\n300\n"));
    // Only the held file and the other target's file survive; the killed writers' files and the
    // orphan log are removed.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.new-*")}, QDir::Files),
              QStringList({QStringLiteral("demo.db.new-Held01"), QStringLiteral("other.db.new-Other1")}));
}

TEST(DemoNumbers, CheckDigitsAreCorrect) {
    // A fixed seed makes the 20 generated numbers the same on every run.
    QRandomGenerator random(9);
    for (int i = 0; i < 20; ++i) {
        const QString ean = cli::DemoShopBuilder::ean13(random);
        int sum = 0;
        // EAN-13: digits at even positions weigh 1 and those at odd positions weigh 3; the total
        // over all 13 digits must be a multiple of 10.
        for (int k = 0; k < 13; ++k) sum += ean[k].digitValue() * (k % 2 ? 3 : 1);
        EXPECT_EQ(sum % 10, 0) << ean.toStdString();
        const QString inn = cli::DemoPartners::companyInn(random);
        const int w[] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        int s = 0;
        for (int k = 0; k < 9; ++k) s += inn[k].digitValue() * w[k];
        // The 10th INN digit is the weighted sum mod 11 mod 10; for example, s = 120 gives 120 %
        // 11 = 10, which becomes 0.
        EXPECT_EQ(s % 11 % 10, inn[9].digitValue());
        const QString ogrn = cli::DemoPartners::ogrn(random);
        // The 13th OGRN digit is the first 12 digits read as a number, mod 11 mod 10.
        EXPECT_EQ(ogrn.left(12).toLongLong() % 11 % 10, ogrn[12].digitValue());
    }
}

TEST_F(AdminToolTest, PrepareDefaultCreatesOnceAndStoresOnlyWhenNoneIsStored) {
    // The DB subfolder does not exist yet, so prepare-default must create it.
    const QString file = path(QStringLiteral("DB/demo.db"));
    Result r = run({QStringLiteral("prepare-default"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(db::DbFile::isDatabase(file));
    // No path was stored before, so this run stores the new file.
    EXPECT_EQ(db::StoredDbPath::read(), file);

    r = run({QStringLiteral("sql"), file,
             QStringLiteral("update Goods set mark = 'мой товар' where idgoods = 1")});
    ASSERT_EQ(r.code, 0);
    // A second run finds the file already there; it keeps the edited row instead of rebuilding the
    // shop.
    r = run({QStringLiteral("prepare-default"), file});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(sqlOut(file, QStringLiteral("select mark from Goods where idgoods = 1")),
              QStringLiteral("mark\nмой товар\n"));  // the existing file is kept

    const TestDatabase otherDb(path(QStringLiteral("other.db")), QStringLiteral("1"));
    const QString other = otherDb.path();
    // Once another path is stored, prepare-default must leave it in place.
    db::StoredDbPath::write(other);
    EXPECT_EQ(run({QStringLiteral("prepare-default"), file}).code, 0);
    EXPECT_EQ(db::StoredDbPath::read(), other);
}

}  // namespace

TEST_F(AdminToolTest, MovementsPrintsThePostedLinesOfThePeriodAndItsReport) {
    TestDatabase shop(path(QStringLiteral("shop.db")));
    const qint64 saw = shop.addArticle(0, QStringLiteral("Пила"), 500);
    // Builds a date-time in March 2024 in the day-count form used by the waybill and line columns.
    const auto at = [](int d, int h, int m) {
        return sql::toJetDateTime(QDateTime(QDate(2024, 3, d), QTime(h, m)));
    };
    // A posted sale in the last minute of the period's last day, so it must still be counted.
    const qint64 inside = shop.addWaybill({.data = at(31, 23, 59), .idk = 2, .done = true});
    shop.addLine({.idgoods = saw,
                  .amount = 2,
                  .price = 500,
                  .frest = 3,
                  .idnakl = inside,
                  .saletime = at(31, 23, 59)});
    // An unposted waybill inside the period; its line must not be printed.
    const qint64 open = shop.addWaybill({.data = at(5, 10, 0), .idk = 2});
    shop.addLine({.idgoods = saw, .amount = 1, .price = 500, .idnakl = open});
    // Closing releases the database so the tool can open the file.
    shop.close();

    const QString pdf = path(QStringLiteral("movements.pdf"));
    const QStringList args{QStringLiteral("movements"), shop.path(),
                           QStringLiteral("--goods"),   QString::number(saw),
                           QStringLiteral("--from"),    QStringLiteral("01.03.2024"),
                           QStringLiteral("--to"),      QStringLiteral("31.03.2024")};
    const Result r = run(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Output is one line for the article, then one tab-led line per posted line.
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();  // the article and its one posted line
    EXPECT_EQ(lines[0], QString::number(saw) + QStringLiteral("   Пила"));
    // Two date-times, the waybill id, the kind name, the amount, the price with a decimal comma,
    // and the remaining stock (frest 3).
    EXPECT_TRUE(lines[1].startsWith(
        QStringLiteral("\t31.03.2024 23:59:00     31.03.2024 23:59:00\t%1\tПродажа\t2\t500,00\t3")
            .arg(inside)))
        << lines[1].toStdString();

    // The PDF needs fonts, which the tool's command line asks for; the test program has them.
    const Result withPdf = run(QStringList(args) << QStringLiteral("--pdf") << pdf);
    ASSERT_EQ(withPdf.code, 0) << withPdf.err.toStdString();
    const QStringList pages = pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Движение товаров с 01.03.2024 по 31.03.2024")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Пила")));

    // Only article numbers reach the statement; dates must be dates.
    QStringList injected = args;
    // The goods value must be an article number; text that would widen a WHERE clause is a usage
    // error with code 2.
    injected[3] = QStringLiteral("1) or (1=1");
    EXPECT_EQ(run(injected).code, 2);
    QStringList badDate = args;
    // Dates are accepted only in dd.MM.yyyy form; an ISO date is also a usage error.
    badDate[5] = QStringLiteral("2024-03-01");
    EXPECT_EQ(run(badDate).code, 2);
}
