/*
 * Tests how the connector finds, checks, upgrades and opens the database file, and how it reports
 * the result to a recording shell. Each test gets a temporary directory with a prog subdirectory
 * that the finder takes as the program's directory, separate settings that hold the stored path,
 * and scripted dialogs that answer from a queue. A dialog with nothing queued counts as cancelled.
 * The tests cover the stored file, the open dialog and the creation of a new file, refused and
 * damaged files, silent upgrades, the background check, reconnecting and two connectors on one
 * file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DbTestSupport.h"
#include "db/BackgroundCheck.h"
#include "db/DatabaseCreator.h"
#include "db/DbConnector.h"
#include "db/DbFile.h"
#include "db/DbFileChooser.h"
#include "db/DbFileFinder.h"
#include "db/IADOConnect.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"
#include "db/StoredDbPath.h"
#include "fixtures/DamagedDb.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "platform/sql/WriteRefusal.h"

using namespace db;

namespace {

// Every connector gets this title; a failed connection shows it with one leading space, three
// spaces and then the failure text.
const QString kTitle = QStringLiteral("KLEVOR - Розничная торговля");
// Written into the files the tests create and passed to each connector, so such files count as
// current.
const QString kVersion = QStringLiteral("2.0.9.36");
const QString kFailed = QStringLiteral("Не удалось подключить базу данных");

class DbConnectorTest : public ::testing::Test {
protected:
    // The prog subdirectory exists and is the finder's program directory before any test body
    // runs, and no shared connection carries over from an earlier test.
    DbConnectorTest() {
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        DbFileFinder::setProgramDirForTests(programDir());
        ReleaseADOConnect();
    }
    ~DbConnectorTest() override {
        ReleaseADOConnect();
        DbFileFinder::setProgramDirForTests(QString());
    }
    QString programDir() const { return dir.filePath(QStringLiteral("prog")); }
    // Creates a database at the given version, the program's by default, and returns its path for
    // chaining.
    QString newDb(const QString& path, const QString& version = kVersion) {
        DatabaseCreator::createNew(path, version);
        return path;
    }
    // Each connector uses the fixture's recording shell, so every test reads caption, status,
    // actions and progress from that one shell.
    std::unique_ptr<DbConnector> connector(const QString& version = kVersion) {
        auto c = std::make_unique<DbConnector>(shell, version);
        c->setTitle(kTitle);
        return c;
    }
    // Everything a failed connect must leave behind: no path, the failure in both caption and
    // status, actions off, and nothing stored.
    void expectNotConnected(const DbConnector& c) {
        EXPECT_FALSE(c.IsConnected());
        EXPECT_TRUE(c.DbPath().isEmpty());
        EXPECT_EQ(shell.caption,
                  QStringLiteral(" KLEVOR - Розничная торговля   Не удалось подключить базу данных"));
        EXPECT_EQ(shell.databaseStatus, kFailed);
        EXPECT_FALSE(shell.actionsEnabled);
        EXPECT_TRUE(StoredDbPath::read().isEmpty());
    }

    QTemporaryDir dir;
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    RecordingShellView shell;
};

TEST_F(DbConnectorTest, StoredFileIsUsedWithoutAskingOrSearching) {
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")));
    // A valid file also lies beside the program, yet the stored file is used with no dialog.
    newDb(QDir(programDir()).filePath(QStringLiteral("beside.db")));
    StoredDbPath::write(file);
    auto c = connector();
    int opened = 0;
    c->bindDataset(QStringLiteral("a"), [&] { ++opened; }, {});
    c->bindDataset(QStringLiteral("b"), [&] { ++opened; }, {});
    c->connectAtStart();

    EXPECT_TRUE(c->IsConnected());
    EXPECT_EQ(c->DbPath(), file);
    EXPECT_EQ(shell.caption, kTitle);
    EXPECT_EQ(shell.databaseStatus, file);
    EXPECT_TRUE(shell.actionsEnabled);
    EXPECT_TRUE(dialogs->shown().empty());
    // Both bound datasets were opened, one progress step each, and the progress run has ended.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(shell.progressLabel, QStringLiteral("Подключение ... "));
    EXPECT_EQ(shell.progressMaximum, 2);
    EXPECT_EQ(shell.progressSteps, 2);
    EXPECT_FALSE(shell.progressRunning);
}

TEST_F(DbConnectorTest, CancelledFileDialogLeavesItNotConnected) {
    // Even with a file beside the program, a start without a stored path shows the open dialog
    // with the schema's filter.
    newDb(QDir(programDir()).filePath(QStringLiteral("beside.db")));
    auto c = connector();
    c->connectAtStart();  // no answer queued: the dialog is cancelled

    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs->shown()[0].text, Schema::fileFilter());
    expectNotConnected(*c);
    EXPECT_FALSE(ADOConnect()->IsOpen());
}

TEST_F(DbConnectorTest, NewFileNameCreatesADatabase) {
    // The name has no extension, so .db is added; the second dialog asks whether to create that
    // file, and Yes creates it at the current version.
    const QString file = dir.filePath(QStringLiteral("my-shop"));
    dialogs->queueFile(file);
    dialogs->queueAnswer(ui::Yes);
    auto c = connector();
    c->connectAtStart();

    const QString created = file + QStringLiteral(".db");
    EXPECT_TRUE(c->IsConnected());
    EXPECT_EQ(c->DbPath(), created);
    EXPECT_EQ(StoredDbPath::read(), created);
    EXPECT_EQ(dialogs->shown()[1].text, DbFileChooser::createQuestion(created));
    EXPECT_TRUE(c->IsDbVersionCurrent());
    EXPECT_EQ(shell.caption, kTitle);
}

TEST_F(DbConnectorTest, DeclinedNewFileIsNotCreated) {
    const QString file = dir.filePath(QStringLiteral("my-shop.db"));
    dialogs->queueFile(file);
    // Answering No leaves no file on disk.
    dialogs->queueAnswer(ui::No);
    auto c = connector();
    c->connectAtStart();
    EXPECT_FALSE(QFile::exists(file));
    expectNotConnected(*c);
}

TEST_F(DbConnectorTest, MissingStoredFileIsForgottenAndTheUserAsked) {
    // The stored path names a file that does not exist; it is dropped, the open dialog is shown,
    // and the chosen file becomes the stored path.
    StoredDbPath::write(dir.filePath(QStringLiteral("gone.db")));
    const QString other = newDb(dir.filePath(QStringLiteral("other.db")));
    dialogs->queueFile(other);
    auto c = connector();
    c->connectAtStart();

    EXPECT_EQ(shell.childFormsClosed, 1);  // the reconnect path closes the working windows
    EXPECT_TRUE(c->IsConnected());
    EXPECT_EQ(StoredDbPath::read(), other);
    EXPECT_EQ(shell.databaseStatus, other);
}

TEST_F(DbConnectorTest, NotADatabaseIsRefusedAndLeftIntact) {
    // A text file under a .db name is not connected to, and its bytes stay as they were.
    const QString junk = dir.filePath(QStringLiteral("notes.db"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text");
    }
    StoredDbPath::write(junk);
    auto c = connector();
    c->connectAtStart();  // the reconnect dialog is cancelled
    expectNotConnected(*c);
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("just some text"));
}

// A stored file the program refuses is explained before another file is asked for, and is left as
// it was.
TEST_F(DbConnectorTest, RefusedFileIsExplainedThenAnotherAsked) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        const char* reason;
    };
    // Damaged adds 300 goods, numbered by a recursive query, and then spoils a table page;
    // OtherProgram drops two tables the program needs. Each case must give an error message with
    // its reason, then the open dialog, and leave the file unchanged byte for byte.
    const Case cases[] = {
        {"Damaged",
         [](const QString& p) {
             execOn(p, {QStringLiteral(
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                           "insert into Goods (idtype, mark) select i, 'товар' from n")});
             damageDatabase(p, Damage::TablePage);
         },
         "повреждён"},
        {"OtherProgram",
         [](const QString& p) {
             execOn(p, {QStringLiteral("drop table Goods"), QStringLiteral("drop table Naklad")});
         },
         "нет таблиц Goods, Naklad"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString file = newDb(dir.filePath(QString::fromLatin1(k.name) + QStringLiteral(".db")));
        k.spoil(file);
        const QByteArray before = fileBytes(file);
        StoredDbPath::write(file);
        // Cleared so the two-dialog check counts only this case.
        dialogs->clear();
        auto c = connector();
        c->connectAtStart();  // the file dialog that follows is cancelled

        expectNotConnected(*c);
        ASSERT_EQ(dialogs->shown().size(), 2u);
        EXPECT_EQ(dialogs->shown()[0].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs->shown()[0].icon, ui::Icon::Error);
        EXPECT_TRUE(dialogs->shown()[0].text.contains(QString::fromUtf8(k.reason)))
            << dialogs->shown()[0].text.toStdString();
        EXPECT_EQ(dialogs->shown()[1].kind, QStringLiteral("open"));
        EXPECT_EQ(fileBytes(file), before);
        // Released so the next case connects afresh.
        ReleaseADOConnect();
    }
}

// A file of the current version made before money columns were held to four decimals gets them
// held by the silent upgrade when the program connects.
TEST_F(DbConnectorTest, FileWithoutMoneyRoundingIsUpgradedOnConnect) {
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")));
    // With the insert trigger dropped, a price with five decimals can be stored; after the
    // connect, 1.23456 reads as 1.2346.
    execOn(file, {QStringLiteral("drop trigger \"AccText_price_money_insert\""),
                  QStringLiteral("insert into AccText (price) values (1.23456)")});
    StoredDbPath::write(file);
    auto c = connector();
    c->connectAtStart();
    ASSERT_TRUE(c->IsConnected());
    EXPECT_EQ(shell.childFormsClosed, 1);  // the upgrade ran
    EXPECT_DOUBLE_EQ(scalarOn(file, QStringLiteral("select price from AccText")).toDouble(), 1.2346);
    EXPECT_TRUE(c->IsDbVersionCurrent());
}

// Opening checks only what costs little; the full check runs in the background after the connect
// and, finding an index that disagrees with its table, says so, names the check command and
// makes every connection to the file refuse writes while reading goes on.
TEST_F(DbConnectorTest, DamagedIndexFoundInTheBackgroundStopsWriting) {
    const QString sound = newDb(dir.filePath(QStringLiteral("sound.db")));
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")));
    execOn(file, {QStringLiteral("insert into Goods (idtype, mark) values (1, 'Чай')")});
    loseIndexEntries(file, QStringLiteral("ixGoodsIdtype"), QStringLiteral("update Goods set idtype = 2"));
    // The sound file goes first and shows the check finding nothing, so writes still work; the
    // file with lost index entries must then give the error.
    for (const QString& path : {sound, file}) {
        ReleaseADOConnect();
        StoredDbPath::write(path);
        auto c = connector();
        c->connectAtStart();
        ASSERT_TRUE(c->IsConnected());
        // finish is called before the checks, so the background check's result is in place.
        TBackgroundCheck::program().finish();
        if (path == sound) {
            EXPECT_TRUE(dialogs->shown().empty());
            c->MakConn()->execute(QStringLiteral("update Goods set mark = 'Кофе'"));
            continue;
        }
        ASSERT_NE(dialogs->last(), nullptr);
        EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));
        // The message names the check command with the file's path, and the index.
        EXPECT_TRUE(dialogs->last()->text.contains(QStringLiteral("tovarix-admin check %1").arg(path)))
            << dialogs->last()->text.toStdString();
        EXPECT_TRUE(dialogs->last()->text.contains(QStringLiteral("ixGoodsIdtype")));
        EXPECT_THROW(c->MakConn()->execute(QStringLiteral("update Goods set mark = 'Кофе'")),
                     sql::EDatabaseWriteRefused);
        // The shared connection refuses writes as well, while the read below still returns the
        // row.
        EXPECT_THROW(ADOConnect()->GetConnection()->execute(QStringLiteral("delete * from Goods")),
                     sql::EDatabaseWriteRefused);
        EXPECT_EQ(c->MakConn()->scalar(QStringLiteral("select mark from Goods")).toString(),
                  QStringLiteral("Чай"));
        sql::refuseWrites(path, QString());
    }
}

TEST_F(DbConnectorTest, FailedDatasetUpgradesSilentlyThenTriesTheFileBesideTheProgram) {
    const QString old = dir.filePath(QStringLiteral("old.db"));
    // The old structure has no chk column, so the bound dataset fails on it.
    DatabaseCreator::createOldStructure(old);
    const QString beside = newDb(QDir(programDir()).filePath(QStringLiteral("beside.db")));
    StoredDbPath::write(old);
    auto c = connector();
    QString opening;
    c->bindDataset(QStringLiteral("goods"),
                   [&] {
                       sql::ConnectionPtr conn = c->MakConn();
                       opening = conn->filePath();
                       conn->select(QStringLiteral("select chk from Goods"));
                   },
                   {});
    c->connectAtStart();

    // The old file is upgraded without a dialog; the connector then moves to the file beside the
    // program, which becomes the connected and stored path and the file the dataset opened last.
    EXPECT_TRUE(dialogs->shown().empty());  // silent upgrade
    EXPECT_EQ(scalarOn(old, QStringLiteral("select progversion from Version")).toString(), kVersion);
    EXPECT_TRUE(c->IsConnected());
    EXPECT_EQ(c->DbPath(), beside);
    EXPECT_EQ(StoredDbPath::read(), beside);
    EXPECT_EQ(opening, beside);
}

// With no file beside the program, the same failure leaves the connector unconnected.
TEST_F(DbConnectorTest, FailedDatasetWithNothingElseToTryLeavesItNotConnected) {
    const QString old = dir.filePath(QStringLiteral("old.db"));
    DatabaseCreator::createOldStructure(old);
    StoredDbPath::write(old);
    auto c = connector();
    c->bindDataset(QStringLiteral("goods"),
                   [&] { c->MakConn()->select(QStringLiteral("select chk from Goods")); }, {});
    c->connectAtStart();
    expectNotConnected(*c);
    // The file was upgraded: the next connect succeeds.
    StoredDbPath::write(old);
    c->openMakConn();
    EXPECT_TRUE(c->IsConnected());
}

TEST_F(DbConnectorTest, OldVersionIsUpgradedSilentlyOnConnect) {
    const QString old = dir.filePath(QStringLiteral("old.db"));
    // An old structure is upgraded at connect time without any dialog.
    DatabaseCreator::createOldStructure(old);
    StoredDbPath::write(old);
    auto c = connector();
    c->connectAtStart();
    EXPECT_TRUE(c->IsConnected());
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_TRUE(c->IsDbVersionCurrent());
    EXPECT_EQ(shell.childFormsClosed, 1);  // every upgrade run closes the working windows
}

TEST_F(DbConnectorTest, VersionCheckIgnoresLetterCase) {
    // The file's version differs from the connector's only in letter case; it counts as current
    // and the Version table keeps one row.
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")), QStringLiteral("2.1.0-BETA"));
    StoredDbPath::write(file);
    auto c = connector(QStringLiteral("2.1.0-beta"));
    c->connectAtStart();
    ASSERT_TRUE(c->IsConnected());
    EXPECT_TRUE(c->IsDbVersionCurrent());
    EXPECT_EQ(scalarOn(file, QStringLiteral("select count(*) from Version")).toInt(), 1);
    EXPECT_EQ(shell.childFormsClosed, 0);  // no upgrade ran
}

TEST_F(DbConnectorTest, UpgradeFromTheActionReportsSuccessAndFailure) {
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")));
    StoredDbPath::write(file);
    auto c = connector();
    c->connectAtStart();
    int reopened = 0;
    // This dataset is bound after the connect, so it counts only reopenings caused by the upgrade.
    c->bindDataset(QStringLiteral("x"), [&] { ++reopened; }, {});

    // On a current file, the upgrade reports success and reopens the bound dataset once.
    c->EditDBStructure(false);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, SchemaUpgrade::successMessage());
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Успешное выполнение"));
    EXPECT_EQ(dialogs->last()->icon, ui::Icon::Information);
    EXPECT_EQ(reopened, 1);

    // A foreign table in place of Sales, its name differing only in letter case: the upgrade fails.
    execOn(file, {QStringLiteral("drop table Sales"), QStringLiteral("create table sales (x integer)")});
    // The sales table whose name differs only in letter case makes this run fail with the failure
    // message.
    c->EditDBStructure(false);
    EXPECT_EQ(dialogs->last()->text, SchemaUpgrade::failureMessage());
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(reopened, 1);  // datasets are not reopened after a failure
}

TEST_F(DbConnectorTest, ReconnectCancelledLeavesItNotConnected) {
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")));
    StoredDbPath::write(file);
    auto c = connector();
    c->connectAtStart();
    ASSERT_TRUE(c->IsConnected());

    // Cancelling drops the existing connection, and turning actions off is the last thing the
    // shell records.
    c->ReConnect();  // the dialog is cancelled
    expectNotConnected(*c);
    EXPECT_EQ(shell.log.last(), QStringLiteral("actions:off"));

    const QString other = newDb(dir.filePath(QStringLiteral("other.db")));
    dialogs->queueFile(other);
    // A queued file lets the second reconnect succeed, and the shared connection follows it to
    // that file.
    c->ReConnect();
    EXPECT_TRUE(c->IsConnected());
    EXPECT_EQ(c->DbPath(), other);
    EXPECT_EQ(ADOConnect()->GetConnection()->filePath(), other);
    EXPECT_TRUE(shell.actionsEnabled);
}

TEST_F(DbConnectorTest, FindsTheFileBesideTheProgramThenInDb) {
    // With no file present the finder returns an empty path; a file in the DB subdirectory is
    // found, and a file directly beside the program is preferred once it exists.
    EXPECT_TRUE(DbFileFinder::FindDbFile(programDir()).isEmpty());
    const QString inDb = newDb(QDir(programDir()).filePath(QStringLiteral("DB/b.db")));
    EXPECT_EQ(DbFileFinder::FindDbFile(programDir()), inDb);
    const QString beside = newDb(QDir(programDir()).filePath(QStringLiteral("z.db")));
    EXPECT_EQ(DbFileFinder::FindDbFile(programDir()), beside);
}

TEST_F(DbConnectorTest, TwoConnectionsOpenTheSameFileAtOnce) {
    const QString file = newDb(dir.filePath(QStringLiteral("shop.db")));
    StoredDbPath::write(file);
    auto first = connector();
    first->connectAtStart();
    RecordingShellView otherShell;
    // A second connector with its own shell opens the stored file while the first is still
    // connected.
    DbConnector second(otherShell, kVersion);
    second.openMakConn();
    ASSERT_TRUE(first->IsConnected());
    ASSERT_TRUE(second.IsConnected());
    // A row written through the first connector is read back through the second.
    first->MakConn()->execute(QStringLiteral("insert into Edizm (ed) values ('шт')"));
    EXPECT_EQ(second.MakConn()->scalar(QStringLiteral("select ed from Edizm")).toString(),
              QStringLiteral("шт"));
}

}  // namespace
