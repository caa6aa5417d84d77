// The shop's database on a PostgreSQL server: what the user points at decides the engine, the server
// refuses in Russian, writers take turns, and the structure is built (and brought up to date) from the
// one description.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "db/DbVersion.h"
#include "db/ServerSchema.h"
#include "fixtures/CaseName.h"
#include "fixtures/ServerDatabase.h"

namespace {

TEST(ServerAddress, ChoosesTheEngineByWhatTheUserPointsAt) {
    EXPECT_TRUE(sql::isServerAddress(QStringLiteral("postgresql://shop-server/shop")));
    EXPECT_TRUE(sql::isServerAddress(QStringLiteral("  postgres://10.0.0.5:5433/shop")));
    EXPECT_TRUE(sql::isServerAddress(QStringLiteral("service=shop")));
    EXPECT_FALSE(sql::isServerAddress(QStringLiteral("/home/shop/shop.db")));
    EXPECT_FALSE(sql::isServerAddress(QStringLiteral("postgresql.db")));
    EXPECT_EQ(sql::displayAddress(QStringLiteral("postgresql://anna:secret@host/shop")),
              QStringLiteral("postgresql://anna:***@host/shop"));
}

TEST(ServerAddress, APasswordWrittenIntoTheAddressIsRefused) {
    for (const char* address :
         {"postgresql://anna:secret@localhost/shop", "host=localhost password=secret"}) {
        try {
            sql::PgEngine::open(QString::fromLatin1(address));
            ADD_FAILURE() << address;
        } catch (const sql::EDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("В адресе сервера базы данных записан пароль")))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("secret")));
        }
    }
}

struct RefusalCase {
    const char* name;
    QString (*address)(const QString& server);
    const char* message;  // the start of the Russian message
};

class ServerRefusals : public ::testing::TestWithParam<RefusalCase> {
protected:
    static void SetUpTestSuite() {
        if (ServerDatabase::serverAddress().isEmpty()) return;
        // A clerk who must give a password; the test server asks every role but its owner for one.
        sql::PgEngine::open(ServerDatabase::serverAddress())
            ->executeNative(QStringLiteral(
                "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'clerk') THEN "
                "CREATE ROLE clerk LOGIN PASSWORD 'right-one'; END IF; END $$"));
    }
    void SetUp() override {
        SKIP_WITHOUT_SERVER();
        ASSERT_TRUE(dir_.isValid());
        // The password file of PostgreSQL, with a wrong password for the clerk.
        QFile pass(dir_.filePath(QStringLiteral("pgpass")));
        ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
        pass.write("*:*:*:clerk:wrong-one\n");
        pass.close();
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", pass.fileName().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("PGPASSFILE"); }
    QTemporaryDir dir_;
};

TEST_P(ServerRefusals, SayWhatIsWrongInRussian) {
    const RefusalCase& c = GetParam();
    try {
        sql::PgEngine::open(c.address(ServerDatabase::serverAddress()));
        ADD_FAILURE() << "connected";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
    }
}

QString withUser(const QString& server, const char* user) {
    QString a = server;
    return a.replace(QStringLiteral("user=tovarix"), QStringLiteral("user=") + QString::fromLatin1(user));
}

INSTANTIATE_TEST_SUITE_P(
    Connect, ServerRefusals,
    ::testing::Values(
        RefusalCase{
            "server that is down",
            [](const QString&) { return QStringLiteral("postgresql:///shop?host=/nonexistent-folder"); },
            "Не удалось подключиться к серверу базы данных"},
        RefusalCase{"bad address", [](const QString&) { return QStringLiteral("postgresql://[::1/shop"); },
                    "Неверный адрес сервера базы данных"},
        RefusalCase{"database that does not exist",
                    [](const QString& s) {
                        return QString(s).replace(QStringLiteral("/tovarix_test?"),
                                                  QStringLiteral("/no_such_shop?"));
                    },
                    "На сервере нет базы данных"},
        RefusalCase{"wrong password in the password file",
                    [](const QString& s) { return withUser(s, "clerk"); }, "Сервер базы данных «"},
        RefusalCase{"no password for the user",
                    [](const QString& s) {
                        return withUser(s, "clerk") + QStringLiteral("&passfile=/nonexistent-folder/pgpass");
                    },
                    "Сервер базы данных «"}),
    CaseName());

TEST(ServerPassword, ComesFromThePasswordFile) {
    SKIP_WITHOUT_SERVER();
    QTemporaryDir dir;
    QFile pass(dir.filePath(QStringLiteral("pgpass")));
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
    pass.write("*:*:*:clerk:right-one\n");
    pass.close();
    pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    sql::PgEngine::open(ServerDatabase::serverAddress())
        ->executeNative(
            QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'clerk') "
                           "THEN CREATE ROLE clerk LOGIN PASSWORD 'right-one'; END IF; END $$"));
    const QString address =
        withUser(ServerDatabase::serverAddress(), "clerk") + QStringLiteral("&passfile=") + pass.fileName();
    EXPECT_EQ(sql::PgEngine::open(address)->scalar(QStringLiteral("select 1 + 1")).toInt(), 2);
}

class ServerEngine : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SERVER();
        server_ = std::make_unique<ServerDatabase>();
    }
    sql::PgEngine& db() { return server_->db(); }
    std::unique_ptr<ServerDatabase> server_;
};

TEST_F(ServerEngine, AWriterWaitsForTheOtherAndIsToldTheDatabaseIsBusy) {
    db().begin();
    db().execute(QStringLiteral("update Goods set rest1 = 1"));
    const auto other = server_->openAnother();
    other->setBusyTimeout(200);
    try {
        other->begin();
        ADD_FAILURE() << "the second writer got in";
    } catch (const sql::EDatabaseBusy& e) {
        EXPECT_TRUE(e.message().startsWith(sql::EDatabaseBusy::busyMessage())) << e.message().toStdString();
    }
    EXPECT_FALSE(other->inTransaction());
    db().commit();
    other->begin();
    other->commit();
}

TEST_F(ServerEngine, ARepeatedKeyIsRefusedAndTheTransactionKeepsNothing) {
    db().begin();
    db().execute(QStringLiteral("insert into Types (prnt, name) values (0, 'Краски')"));
    try {
        db().execute(QStringLiteral("insert into Kind (idk, kind) values (1, 'Приход')"));
        ADD_FAILURE() << "a second kind 1";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Такая запись уже есть (поле «kind.idk»")))
            << e.message().toStdString();
    }
    EXPECT_THROW(db().commit(), sql::EDatabaseError);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from Types")).toInt(), 0);
}

TEST_F(ServerEngine, CountersFollowRowsWrittenWithTheirOwnNumbers) {
    db().execute(QStringLiteral("insert into Types (idtype, prnt, name) values (41, 0, 'Краски')"));
    db().execute(QStringLiteral("insert into Types (prnt, name) values (0, 'Клей')"));
    EXPECT_EQ(db().lastInsertId(), 42);
    EXPECT_EQ(db().scalar(QStringLiteral("select idtype from Types where name = 'Клей'")).toInt(), 42);
}

TEST_F(ServerEngine, DatesAndMoneyKeepTheirTypesForTheProgramAndReportingTools) {
    db().execute(QStringLiteral("insert into Naklad (idnakl, data, idow, idk) values (1, :d, 1, 1)"),
                 {{QStringLiteral("d"), QDateTime(QDate(2024, 3, 1), QTime(14, 24))}});
    const sql::ResultSet r = db().select(QStringLiteral("select data, done from Naklad"));
    EXPECT_EQ(r.declaredTypes, (QStringList{QStringLiteral("DATETIME"), QStringLiteral("INTEGER")}));
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 45352.6);
    EXPECT_EQ(r.rows[0][1].toInt(), 0);
    EXPECT_EQ(db().selectNative(QStringLiteral("select jet_timestamp(data)::text from naklad")).rows[0][0],
              QVariant(QStringLiteral("2024-03-01 14:24:00")));
}

TEST_F(ServerEngine, StructureIsBroughtUpToDateAndASecondRunChangesNothing) {
    // A database of the older structure: a column and a table the upgrade adds are missing, no version.
    db().executeNative(
        QStringLiteral("ALTER TABLE goods DROP COLUMN chk; DROP TABLE person; DELETE FROM version"));
    db::ServerSchema::install(db(), db::DbVersion::programFileVersion());
    db::ServerSchema::install(db(), db::DbVersion::programFileVersion());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from Goods where chk = 0")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from Person")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from Kind")).toInt(), 8);
    EXPECT_EQ(db().scalar(QStringLiteral("select progversion from Version")).toString(),
              db::DbVersion::programFileVersion());
}

TEST_F(ServerEngine, ADatabaseOfAnotherProgramIsLeftAlone) {
    db().executeNative(QStringLiteral("CREATE SCHEMA IF NOT EXISTS other_program"));
    const auto foreign = sql::PgEngine::open(ServerDatabase::serverAddress() +
                                             QStringLiteral("&options=-csearch_path%3Dother_program"));
    foreign->executeNative(QStringLiteral("CREATE TABLE IF NOT EXISTS invoices (id integer)"));
    try {
        db::ServerSchema::install(*foreign, db::DbVersion::programFileVersion());
        ADD_FAILURE() << "installed over another program's tables";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("База данных на сервере принадлежит другой программе")));
    }
    EXPECT_EQ(foreign
                  ->selectNative(QStringLiteral("select count(*) from information_schema.tables where "
                                                "table_schema = 'other_program'"))
                  .rows[0][0]
                  .toInt(),
              1);
}

}  // namespace
