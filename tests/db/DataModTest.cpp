/*
 * Tests the data module on its own fixture. Construction makes the module the process-wide one and
 * connects it to the stored file, and without a stored file the module still exists but stays
 * unconnected. The file also covers the weekly sales query and the buyer list. Dates are day
 * numbers counted from 30 December 1899, with the time of day as a fraction, as today() computes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include "DbTestSupport.h"
#include "db/DataMod.h"
#include "db/DbFile.h"
#include "db/DbFileFinder.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"
#include "db/StoredQueries.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"

using namespace db;

namespace {

double today() {
    // Whole days since 30 December 1899; for example, 31 December 1899 gives 1.
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

class DataModTest : public ::testing::Test {
protected:
    // These calls run before the test body builds any module, so the finder looks only in the test
    // database's directory and no earlier shared connection is reused.
    DataModTest() {
        DbFileFinder::setProgramDirForTests(testDb.dir());
        ReleaseADOConnect();
    }
    ~DataModTest() override {
        ReleaseADOConnect();
        DbFileFinder::setProgramDirForTests(QString());
    }
    TestDatabase testDb;
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    RecordingShellView shell;
    // testDb is declared first and is therefore built first, so its path is ready when this member
    // is initialized.
    QString file = testDb.path();
};

TEST_F(DataModTest, CreationConnectsAndIsReachableProcessWide) {
    StoredDbPath::write(file);
    // The caption check below expects the shell to receive this application name.
    QCoreApplication::setApplicationName(QStringLiteral("KLEVOR - Розничная торговля"));
    {
        TDataMod module(shell);
        EXPECT_EQ(DataMod(), &module);
        EXPECT_EQ(module.objectName(), QStringLiteral("DataMod"));
        EXPECT_TRUE(module.IsConnected());
        EXPECT_EQ(module.DbPath(), file);
        EXPECT_EQ(shell.caption, QStringLiteral("KLEVOR - Розничная торговля"));
        EXPECT_FALSE(module.HasNaklad());
        execOn(file, {QStringLiteral("insert into Naklad (data, idow, idk) values (46000, 1, 1)")});
        EXPECT_TRUE(module.HasNaklad());

        const double now = module.GetServerTime();
        const QTime t = QTime::currentTime();
        // Server time is today's day number plus the fraction of the day, and it must be within
        // two minutes of the local clock, since 2/1440 of a day is two minutes.
        EXPECT_NEAR(now, today() + t.msecsSinceStartOfDay() / 86400000.0, 2.0 / 1440);
    }
    // Destroying the module clears the process-wide pointer.
    EXPECT_EQ(DataMod(), nullptr);
}

TEST_F(DataModTest, NotConnectedModuleStillExists) {
    TDataMod module(shell);  // no stored file, the dialog is cancelled
    EXPECT_EQ(DataMod(), &module);
    EXPECT_FALSE(module.IsConnected());
    EXPECT_FALSE(module.HasNaklad());
    // Without a connection, GetServerTime throws a database error instead of returning a value.
    EXPECT_THROW(module.GetServerTime(), sql::EDatabaseError);
}

// Weekly sales: the largest quantity an article sold in one week over the last eight weeks,
// posted sales only.
TEST_F(DataModTest, WeeklySalesQueryTakesTheBestWeekOfPostedSales) {
    const double d = today();
    QStringList setup;
    auto waybill = [&](int id, double date, int kind, bool done) {
        setup << QStringLiteral(
                     "insert into Naklad (idnakl, data, idow, idk, done) values (%1, %2, 1, %3, %4)")
                     .arg(id)
                     .arg(date)
                     .arg(kind)
                     .arg(done ? -1 : 0);
    };
    auto line = [&](int waybill, int goods, double amount) {
        setup << QStringLiteral("insert into Journal (idnakl, idgoods, amount) values (%1, %2, %3)")
                     .arg(waybill)
                     .arg(goods)
                     .arg(amount);
    };
    // Kind 2 is a sale and done true is stored as −1. Article 1 sells 5 this week and 7 ten days
    // back, so its best week is 7. Article 2 sells only on an unposted waybill and article 3 only
    // on a receipt or 70 days back, so neither appears. Article 4 gives 1.5.
    waybill(1, d, 2, true);
    line(1, 1, 2);
    line(1, 1, 3);  // two lines of one article in this week: 5
    waybill(2, d - 10, 2, true);
    line(2, 1, 7);  // the week before: 7
    waybill(3, d, 2, false);
    line(3, 2, 100);  // not posted
    waybill(4, d, 1, true);
    line(4, 3, 40);  // a receipt
    waybill(5, d - 70, 2, true);
    line(5, 3, 50);  // too long ago
    waybill(6, d - 3, 2, true);
    line(6, 4, 1.5);
    execOn(file, setup);

    sql::ConnectionPtr c = DbFile::open(file);
    // The query runs twice, and both runs must leave the same rows in WSold, not added ones.
    for (int run = 0; run < 2; ++run) {
        StoredQueries::run(*c, QStringLiteral("qwsold"));
        EXPECT_EQ(DbSnapshot::of(file).rowsOf(QStringLiteral("WSold")),
                  QStringList({QStringLiteral("1|7"), QStringLiteral("4|1.5")}));
    }
    // An unknown query name throws a database error.
    EXPECT_THROW(StoredQueries::run(*c, QStringLiteral("NoSuchQuery")), sql::EDatabaseError);
}

}  // namespace

TEST_F(DataModTest, RequisitesListsFollowTheRequisitesWindow) {
    StoredDbPath::write(file);
    TDataMod module(shell);
    ASSERT_TRUE(module.BuyerDataSet.isActive());
    const int buyers = module.BuyerDataSet.recordCount();
    execOn(
        file,
        {QStringLiteral("insert into Rekvizit (name, nik, special) values ('ООО Ромашка', 'Ромашка', 3)")});
    // The new requisite comes from a second connection and shows in BuyerDataSet only after
    // RequisitesChanged; RekvTable stays open.
    module.RequisitesChanged();
    EXPECT_EQ(module.BuyerDataSet.recordCount(), buyers + 1);
    EXPECT_EQ(module.RekvTable.isActive(), true);
}
