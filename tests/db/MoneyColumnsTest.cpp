/*
 * Checks that every Currency column in the schema keeps amounts at four decimals. Each file is
 * checked in three forms: made new, upgraded from the older structure, and upgraded after its
 * rounding triggers were dropped and unrounded amounts stored. The fixture's SetUp builds the file
 * according to the Origin parameter and then opens the connection c that the test body uses for
 * every write and read.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DbTestSupport.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/Schema.h"
#include "db/SchemaUpgrade.h"

using namespace db;

namespace {

const QString kVersion = QStringLiteral("2.0.9.36");

struct MoneyColumn {
    QString table;
    QString column;
};

// Gathers every column typed Currency from Schema::tables. The test asserts this list is not
// empty, so that its loops check something.
std::vector<MoneyColumn> moneyColumns() {
    std::vector<MoneyColumn> result;
    for (const TableDef& t : Schema::tables())
        for (const ColumnDef& c : t.columns)
            if (c.type == ColType::Currency) result.push_back({t.name, c.name});
    return result;
}

// How the file came to be: made new, brought up from the older structure, or made before money
// columns were held to four decimals (and holding unrounded amounts already).
enum class Origin { NewFile, UpgradedOldFile, UpgradedUnroundedFile };

QString originName(Origin o) {
    switch (o) {
        case Origin::NewFile:
            return QStringLiteral("NewFile");
        case Origin::UpgradedOldFile:
            return QStringLiteral("UpgradedOldFile");
        case Origin::UpgradedUnroundedFile:
            return QStringLiteral("UpgradedUnroundedFile");
    }
    // The function is reached only for a value outside the enum, and then gives an empty name.
    return {};
}
void PrintTo(Origin o, std::ostream* os) {
    *os << originName(o).toStdString();
}

// Removes what keeps money columns at four decimals, as files made before it lack it.
void dropMoneyRounding(const QString& path) {
    sql::ConnectionPtr c = DbFile::open(path);
    // Every trigger in the file is dropped, not only those on money columns. The assertion stops
    // setup if a new file has none to drop.
    const sql::ResultSet triggers =
        c->select(QStringLiteral("select name from sqlite_master where type = 'trigger'"));
    ASSERT_FALSE(triggers.isEmpty()) << "a new file has no triggers on its money columns";
    for (const QVariantList& t : triggers.rows)
        c->executeNative(QStringLiteral("drop trigger \"%1\"").arg(t[0].toString()));
}

class MoneyColumns : public ::testing::TestWithParam<Origin> {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("shop.db"));
        switch (GetParam()) {
            case Origin::NewFile:
                DatabaseCreator::createNew(path, kVersion);
                break;
            case Origin::UpgradedOldFile: {
                DatabaseCreator::createOldStructure(path);
                sql::ConnectionPtr c = DbFile::open(path);
                // A failed upgrade stops the test in SetUp, before any column is checked.
                ASSERT_TRUE(SchemaUpgrade(*c, kVersion).run());
                break;
            }
            case Origin::UpgradedUnroundedFile: {
                DatabaseCreator::createNew(path, kVersion);
                dropMoneyRounding(path);
                sql::ConnectionPtr c = DbFile::open(path);
                // With no triggers in place, 2.71828 is stored unrounded in each money column, so
                // the later 2.7183 check shows that the upgrade rounded existing data.
                for (const MoneyColumn& m : moneyColumns())
                    c->execute(QStringLiteral("insert into %1 (%2) values (2.71828)").arg(m.table, m.column));
                ASSERT_TRUE(SchemaUpgrade(*c, kVersion).run());
                break;
            }
        }
        // The connection the test uses is opened only after all setup writes and the upgrade are
        // done.
        c = DbFile::open(path);
    }
    double value(const MoneyColumn& m, const QString& where) {
        return c->scalar(QStringLiteral("select %1 from %2 where %3").arg(m.column, m.table, where))
            .toDouble();
    }

    QTemporaryDir dir;
    QString path;
    sql::ConnectionPtr c;
};

// Whatever writes an amount into a money column — a bound parameter, an expression of the
// statement, a copy made inside SQL — the column keeps four decimals, and sums add what is kept.
TEST_P(MoneyColumns, HoldFourDecimalsHoweverWritten) {
    ASSERT_FALSE(moneyColumns().empty());
    if (GetParam() == Origin::UpgradedUnroundedFile) {
        for (const MoneyColumn& m : moneyColumns())
            EXPECT_DOUBLE_EQ(value(m, QStringLiteral("%1 Is Not Null").arg(m.column)), 2.7183)
                << m.column.toStdString();
    }
    for (const MoneyColumn& m : moneyColumns()) {
        SCOPED_TRACE((m.table + u'.' + m.column).toStdString());
        // Clearing the table leaves only the rows written below, so the "1 = 1" lookups find
        // exactly one row.
        c->execute(QStringLiteral("delete from %1").arg(m.table));

        c->execute(QStringLiteral("insert into %1 (%2) values (:v)").arg(m.table, m.column),
                   {{QStringLiteral("v"), 0.12345}});
        // A bound parameter of 0.12345 is kept as 0.1235.
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("1 = 1")), 0.1235);

        c->execute(QStringLiteral("update %1 set %2 = %2 * 10.01").arg(m.table, m.column));  // 1.236235
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("1 = 1")), 1.2362);

        c->execute(QStringLiteral("insert into %1 (%2) select %2 / 3 from %1").arg(m.table, m.column));
        // The "< 1" condition picks the copied row, since the first row holds 1.2362.
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("%1 < 1").arg(m.column)), 0.4121);  // 1.2362 / 3 = 0.412066…

        c->execute(QStringLiteral("insert into %1 (%2) values (:v)").arg(m.table, m.column),
                   {{QStringLiteral("v"), -0.00005}});
        // Half of the last kept digit in a negative amount becomes -0.0001.
        EXPECT_DOUBLE_EQ(value(m, QStringLiteral("%1 < 0").arg(m.column)), -0.0001);
        // The sum adds the kept values, 1.2362 + 0.4121 - 0.0001 = 1.6482. The unrounded values,
        // 1.236235 + 0.412066 - 0.00005, would give 1.648251 instead.
        EXPECT_DOUBLE_EQ(
            c->scalar(QStringLiteral("select sum(%1) from %2").arg(m.column, m.table)).toDouble(), 1.6482);

        // Whole amounts and text are left as they are.
        c->execute(QStringLiteral("update %1 set %2 = 5 where %2 > 1").arg(m.table, m.column));
        // Only the 1.2362 row is above 1, and the whole amount 5 must come back as exactly 5.0.
        EXPECT_EQ(value(m, QStringLiteral("%1 > 1").arg(m.column)), 5.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MoneyColumns,
                         ::testing::Values(Origin::NewFile, Origin::UpgradedOldFile,
                                           Origin::UpgradedUnroundedFile),
                         [](const ::testing::TestParamInfo<Origin>& info) {
                             // Test names come from originName, so a failure names the origin of
                             // the file.
                             return originName(info.param).toStdString();
                         });

}  // namespace
