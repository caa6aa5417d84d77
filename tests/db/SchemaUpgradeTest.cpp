/*
 * Tests that upgrading a file of the older structure gives the same columns, indexes, views,
 * triggers and reference rows as a newly created file, keeps existing data, changes nothing on a
 * second run and stops at the first failing step. The fixture works in a temporary folder: oldFile
 * builds the older structure and runs optional setup statements on it, and upgrade opens a
 * connection and runs SchemaUpgrade with the fixed version, passing its result on. Results are
 * compared through DbSnapshot::of, which is taken after each connection is closed. Further tests
 * pin the step list, the removal of one column's CHECK clauses from a create statement, and the
 * refusal to create a new file over an existing one.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DbTestSupport.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/Schema.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaUpgrade.h"
#include "db/StockValueRecord.h"

using namespace db;

namespace {

// The version both creation and upgrade write; UpgradedOldFileMatchesANewFile expects the Version
// table to hold exactly this one row afterwards.
const QString kVersion = QStringLiteral("2.0.9.36");

class SchemaUpgradeTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // The path is always "old.db", so a second call in one test would target the same file; setup
    // statements run after the old structure exists, which lets a test seed rows or add its own
    // tables before the upgrade.
    QString oldFile(const QStringList& setup = {}) {
        const QString p = path(QStringLiteral("old.db"));
        DatabaseCreator::createOldStructure(p);
        if (!setup.isEmpty()) execOn(p, setup);
        return p;
    }
    // The connection lives only for this call, so the file is closed again before a snapshot or
    // another open reads it. A failing step can come back as false (StopsAtTheFirstFailingStep) or
    // as a thrown EDatabaseError (ColumnDifferingInCaseRaisesTheEngineMessage).
    bool upgrade(const QString& p) {
        sql::ConnectionPtr c = DbFile::open(p);
        return SchemaUpgrade(*c, kVersion).run();
    }
    QTemporaryDir dir;
};

// The fresh file is the reference: before the upgrade the old file lacks the Version table and
// Goods has no chk column; afterwards all four structure lists and the listed reference tables
// must equal those of the fresh file.
TEST_F(SchemaUpgradeTest, UpgradedOldFileMatchesANewFile) {
    const QString fresh = path(QStringLiteral("new.db"));
    DatabaseCreator::createNew(fresh, kVersion);
    const QString old = oldFile();

    const DbSnapshot before = DbSnapshot::of(old);
    EXPECT_FALSE(before.columns.contains(QStringLiteral("Version")));
    EXPECT_FALSE(before.columns[QStringLiteral("Goods")].join(' ').contains(QStringLiteral("chk ")));

    ASSERT_TRUE(upgrade(old));
    const DbSnapshot a = DbSnapshot::of(fresh), b = DbSnapshot::of(old);
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.indexes, b.indexes);
    EXPECT_EQ(a.views, b.views);
    EXPECT_EQ(a.triggers, b.triggers);
    // Insert and update of each money column, and the stock value recorded at every posting.
    EXPECT_EQ(a.triggers.size(), 11);
    // Only these tables are compared row by row; the following checks then pin their actual
    // contents in the fresh file.
    for (const char* table : {"Kind", "Owner", "DolgText", "Version", "StoredQueries"})
        EXPECT_EQ(a.rowsOf(QString::fromLatin1(table)), b.rowsOf(QString::fromLatin1(table))) << table;
    EXPECT_EQ(a.rowsOf(QStringLiteral("Kind")).first(), QStringLiteral("1|Приход"));
    EXPECT_EQ(a.rowsOf(QStringLiteral("Kind")).last(), QStringLiteral("8|Возврат поставщику"));
    EXPECT_EQ(a.rowsOf(QStringLiteral("DolgText")),
              QStringList({QStringLiteral("-1|остаток"), QStringLiteral("0|<нет данных>"),
                           QStringLiteral("1|долг")}));
    EXPECT_EQ(a.rowsOf(QStringLiteral("Version")), QStringList{kVersion});
    // Every table and column of the description is in the file.
    for (const TableDef& t : Schema::tables()) {
        ASSERT_TRUE(a.columns.contains(t.name)) << t.name.toStdString();
        EXPECT_EQ(a.columns[t.name].size(), qsizetype(t.columns.size())) << t.name.toStdString();
    }
}

// A file made before the database recorded the stock value at every posting gets the trigger, and
// is not current until it has it.
TEST_F(SchemaUpgradeTest, AddsTheStockValueRecordingToAFileOfThisVersion) {
    const QString p = path(QStringLiteral("current.db"));
    DatabaseCreator::createNew(p, kVersion);
    execOn(p, {QStringLiteral("DROP TRIGGER %1").arg(stockValueTriggerName())});
    {
        sql::ConnectionPtr c = DbFile::open(p);
        EXPECT_FALSE(SchemaUpgrade::hasStockValueTrigger(*c));
    }
    ASSERT_TRUE(upgrade(p));
    sql::ConnectionPtr c = DbFile::open(p);
    EXPECT_TRUE(SchemaUpgrade::hasStockValueTrigger(*c));
    // The waybill starts unposted so the first update is a real posting; done is then set to true
    // a second time, and RestSuma must still hold exactly one row for waybill 5.
    c->execute(
        QStringLiteral("insert into Naklad (idnakl, data, idk, idow, done) values (5, 45000, 2, 1, false)"));
    c->execute(QStringLiteral("update Naklad set done = true where idnakl = 5"));
    c->execute(QStringLiteral("update Naklad set done = true where idnakl = 5"));  // posted once only
    EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from RestSuma where idnakl = 5")).toInt(), 1);
}

// Goods and Journal rows are seeded so that steps touching existing rows have something to change;
// a second run must leave columns, indexes and all rows as the first left them, so each step has
// to detect that its change is already present.
TEST_F(SchemaUpgradeTest, SecondRunChangesNothing) {
    const QString old =
        oldFile({QStringLiteral("insert into Goods (idtype, mark, rest1) values (1, 'Чай', 2)"),
                 QStringLiteral("insert into Journal (idgoods, amount, idnakl) values (1, 3, 1)")});
    ASSERT_TRUE(upgrade(old));
    const DbSnapshot first = DbSnapshot::of(old);
    ASSERT_TRUE(upgrade(old));
    const DbSnapshot second = DbSnapshot::of(old);
    EXPECT_EQ(first.columns, second.columns);
    EXPECT_EQ(first.indexes, second.indexes);
    EXPECT_EQ(first.rows, second.rows);
}

// Before the upgrade a negative rest1 is refused by the old file's check; afterwards -3 is stored,
// rest2 keeps its 7, and the added chk and saletime columns read 0 on rows that existed before.
TEST_F(SchemaUpgradeTest, KeepsDataAndLiftsTheStockValidation) {
    const QString old = oldFile({
        QStringLiteral("insert into Goods (idtype, mark, rest1, rest2) values (1, 'Сахар', 5, 7)"),
        QStringLiteral("insert into Journal (idgoods, amount, idnakl) values (1, 2, 1)"),
        QStringLiteral("insert into Owner (owner) values ('склад')"),
    });
    EXPECT_THROW(execOn(old, {QStringLiteral("update Goods set rest1 = -1")}), sql::EDatabaseError);

    ASSERT_TRUE(upgrade(old));
    execOn(old, {QStringLiteral("update Goods set rest1 = -3 where idgoods = 1")});
    EXPECT_EQ(scalarOn(old, QStringLiteral("select rest1 from Goods")).toDouble(), -3.0);
    EXPECT_EQ(scalarOn(old, QStringLiteral("select rest2 from Goods")).toDouble(), 7.0);
    EXPECT_EQ(scalarOn(old, QStringLiteral("select chk from Goods")).toInt(), 0);
    EXPECT_EQ(scalarOn(old, QStringLiteral("select saletime from Journal")).toDouble(), 0.0);
    // "склад" counts as the warehouse (letter case ignored), so only the shop is added.
    EXPECT_EQ(scalarOn(old, QStringLiteral("select group_concat(idow || owner, ',') from Owner")).toString(),
              QStringLiteral("1склад,2Магазин"));
}

TEST_F(SchemaUpgradeTest, DebtTransferKindsAreNeverDuplicatedAndGetTheirNames) {
    // An old file that already had a debt text table of its own, with rows of its own: a table the
    // program's older structure does not make, so it is written out here.
    const QString old = oldFile({QStringLiteral("create table DolgText (idtrans integer, trans text(50))"),
                                 QStringLiteral("insert into DolgText values (1, 'старое')"),
                                 QStringLiteral("insert into DolgText values (5, 'другое')")});
    ASSERT_TRUE(upgrade(old));
    // Rows 1 and 5 stay in place, 1 takes the program's name while 5 keeps its own text, and only
    // the missing ids -1 and 0 are appended after them, in that order.
    EXPECT_EQ(DbSnapshot::of(old).rowsOf(QStringLiteral("DolgText")),
              QStringList({QStringLiteral("1|долг"), QStringLiteral("5|другое"), QStringLiteral("-1|остаток"),
                           QStringLiteral("0|<нет данных>")}));
}

TEST_F(SchemaUpgradeTest, CounterAddedToExistingExportTableNumbersRowsInOrder) {
    // An export table as an old file had it, without the counter column the program's structure has.
    const QString old =
        oldFile({QStringLiteral("create table ZakazExlExport (tname text(50), mark text(255))"),
                 QStringLiteral("insert into ZakazExlExport values ('Чай', null)"),
                 QStringLiteral("insert into ZakazExlExport values (null, 'Чай черный')")});
    ASSERT_TRUE(upgrade(old));
    execOn(old, {QStringLiteral("insert into ZakazExlExport (mark) values ('Кофе')")});
    // The two old rows get counter values 1 and 2 in insertion order when the column is added, and
    // the row inserted afterwards continues with 3; the columns the upgrade added hold null.
    EXPECT_EQ(DbSnapshot::of(old).rowsOf(QStringLiteral("ZakazExlExport")),
              QStringList({QStringLiteral("1|Чай|<null>|<null>|<null>|<null>|<null>|<null>"),
                           QStringLiteral("2|<null>|Чай черный|<null>|<null>|<null>|<null>|<null>"),
                           QStringLiteral("3|<null>|Кофе|<null>|<null>|<null>|<null>|<null>")}));
}

TEST_F(SchemaUpgradeTest, StopsAtTheFirstFailingStep) {
    // A table whose name differs only in letter case is not recognised; creating it fails.
    const QString old = oldFile({QStringLiteral("create table sales (x integer)")});
    // Steps before the failing one stay applied, so Rekvizit already has its note column, while
    // later ones never ran: Journal has no ided, there is no Version table and Kind is still
    // empty.
    EXPECT_FALSE(upgrade(old));
    const DbSnapshot s = DbSnapshot::of(old);
    EXPECT_TRUE(s.columns[QStringLiteral("Rekvizit")].join(' ').contains(QStringLiteral("note TEXT")));
    EXPECT_FALSE(s.columns[QStringLiteral("Journal")].join(' ').contains(QStringLiteral("ided")));
    EXPECT_FALSE(s.columns.contains(QStringLiteral("Version")));
    EXPECT_TRUE(s.rowsOf(QStringLiteral("Kind")).isEmpty());
}

TEST_F(SchemaUpgradeTest, ColumnDifferingInCaseRaisesTheEngineMessage) {
    const QString old = oldFile({QStringLiteral("alter table Goods add column CHK integer")});
    sql::ConnectionPtr c = DbFile::open(old);
    try {
        // Unlike the table name clash, this case makes run() throw the engine's message instead of
        // returning false; Goods then has no sold column.
        SchemaUpgrade(*c, kVersion).run();
        FAIL() << "the upgrade should raise";
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("duplicate column"))) << e.what();
    }
    EXPECT_FALSE(SchemaCatalog(*c).FieldExists(QStringLiteral("Goods"), QStringLiteral("sold")));
}

// A table rebuilt to change a column's rule keeps the triggers that hold its money columns.
TEST_F(SchemaUpgradeTest, RebuiltTableKeepsItsMoneyRounding) {
    const QString p = path(QStringLiteral("new.db"));
    // Setting a validation rule rebuilds AccText; the trigger list must come out unchanged, and
    // 0.12345 inserted afterwards must read back as 0.1235, showing that the rounding trigger
    // still fires on the rebuilt table.
    DatabaseCreator::createNew(p, kVersion);
    const QStringList before = DbSnapshot::of(p).triggers;
    {
        sql::ConnectionPtr c = DbFile::open(p);
        ASSERT_TRUE(SchemaCatalog(*c).SetValidationRule(QStringLiteral("AccText"), QStringLiteral("price"),
                                                        QStringLiteral(">= 0")));
        c->execute(QStringLiteral("insert into AccText (price) values (0.12345)"));
    }
    EXPECT_EQ(DbSnapshot::of(p).triggers, before);
    EXPECT_DOUBLE_EQ(scalarOn(p, QStringLiteral("select price from AccText")).toDouble(), 0.1235);
}

TEST(SchemaUpgradeSteps, ListHasEveryStructureStepInOrder) {
    const auto& steps = SchemaUpgrade::steps();
    // Pins the length and a few positions: index 0 adds chk, index 35 is the counter on
    // ZakazExlExport and the last, 83, concerns Version; inserting or reordering steps changes
    // these numbers.
    ASSERT_EQ(steps.size(), 84u);
    EXPECT_EQ(steps[0].field, QStringLiteral("chk"));
    EXPECT_EQ(steps[35].table, QStringLiteral("ZakazExlExport"));
    EXPECT_EQ(steps[35].type, ColType::Counter);
    EXPECT_EQ(steps[83].table, QStringLiteral("Version"));
}

// Each case pairs a create statement with its expected text once the checks on rest1 are removed:
// a column check loses its CHECK clause but keeps the space before it, a table check that mentions
// rest1 goes together with its preceding comma, and rest10 is untouched because only the whole
// name matches.
TEST(SchemaCatalogChecks, RemovesOnlyTheChecksOfTheField) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(CREATE TABLE "G" ("rest1" REAL CHECK ("rest1" >= 0), "rest2" REAL CHECK ("rest2" >= 0)))",
         R"(CREATE TABLE "G" ("rest1" REAL , "rest2" REAL CHECK ("rest2" >= 0)))"},
        {R"(CREATE TABLE G (a REAL, rest1 REAL, CHECK (rest1 > 0 and (a < 5))))",
         R"(CREATE TABLE G (a REAL, rest1 REAL))"},
        {R"(CREATE TABLE G (rest10 REAL CHECK (rest10 > 0)))",
         R"(CREATE TABLE G (rest10 REAL CHECK (rest10 > 0)))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchemaCatalog::withoutChecksOn(QString::fromUtf8(c.in), QStringLiteral("rest1")),
                  QString::fromUtf8(c.out))
            << c.in;
}

TEST_F(SchemaUpgradeTest, NewFileRefusesToOverwrite) {
    const QString p = path(QStringLiteral("x.db"));
    DatabaseCreator::createNew(p, kVersion);
    // The second creation throws instead of replacing the file, and the first file is still
    // recognised as a database afterwards.
    EXPECT_THROW(DatabaseCreator::createNew(p, kVersion), sql::EDatabaseError);
    EXPECT_TRUE(DbFile::isDatabase(p));
}

}  // namespace
