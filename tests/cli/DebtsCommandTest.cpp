/*
 * Checks the admin tool's debts command on a hand-built database, on a file that is not a
 * database, and on a generated demo shop. Debts prints one line per buyer: the name padded into a
 * column, then the debt with a decimal point and two places. The demo test also checks the noncash
 * ledger that the demo builds: accounts refer only to existing invoices, transfers exist, closed
 * invoices are settled, and several buyers owe money.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cli/AdminTool.h"
#include "cli/DemoCommand.h"
#include "db/DbFile.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "noncash/NonCashLedger.h"

namespace {

struct Outcome {
    int code;
    QString out;
    QString err;
};

// Puts "debts" in front of the given arguments and runs one fresh tool, capturing its exit code
// and both outputs.
Outcome debts(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = cli::AdminTool(o, e).run(QStringList{QStringLiteral("debts")} + args);
    return {code, out, err};
}

TEST(DebtsCommandTest, EveryBuyerWithItsDebtInPointNotation) {
    TempSettings settings;
    TestDatabase db;
    const qint64 tea = db.addArticle(0, QStringLiteral("Чай"), 100, 70);
    // Requisites with role 3 are buyers; the role 2 entry below must not appear in the output.
    const qint64 romashka = db.addRequisites(3, QStringLiteral("ООО Ромашка"));
    db.addRequisites(3, QStringLiteral("Василек"));
    db.addRequisites(2, QStringLiteral("Поставщик"));
    const qint64 sale = db.addWaybill({.otkogo = 1, .komu = romashka, .idk = 2, .done = true});
    // 12.345 × 100 = 1234.5, printed as 1234.50 with a point, not a comma.
    db.addLine({.idgoods = tea, .amount = 12.345, .price = 100, .idnakl = sale, .idaccnt = 0});
    db.close();
    const Outcome r = debts({db.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Vasilek has no sales and still appears, with 0.00.
    EXPECT_EQ(r.out, QStringLiteral("Василек       0.00\nООО Ромашка   1234.50\n"));
}

TEST(DebtsCommandTest, ForeignFileIsRefusedInRussian) {
    TempSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    const Outcome r = debts({path});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("не является базой данных"))) << r.err.toStdString();
}

// The demo shop's ledger is one a bookkeeper recognises: closed invoices settled, debts moved by
// transfers of both kinds, buyers owing money, and no line bound to an invoice that is not there.
TEST(DemoNoncashTest, LivedInLedger) {
    TempSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const cli::DemoCommand::Summary s = cli::DemoCommand::createDemo(path, {300, 7}, 800);
    EXPECT_GE(s.noncash.invoices, 5);
    EXPECT_GE(s.noncash.closed, 3);
    EXPECT_GT(s.noncash.transfers, 0);
    sql::ConnectionPtr c = db::DbFile::open(path, db::DbFile::Access::ReadOnly);
    // No journal line may point to an account that is missing from Accounts.
    EXPECT_EQ(
        c->scalar(QStringLiteral("select Count(*) from Journal where idaccnt > 0 and idaccnt not in (select "
                                 "idaccnt from Accounts)"))
            .toInt(),
        0);
    // Counts the transfers with idtrans 1 and -1 together; at least one must exist.
    EXPECT_GT(c->scalar(QStringLiteral("select Count(*) from DolgTrans where idtrans = 1")).toInt() +
                  c->scalar(QStringLiteral("select Count(*) from DolgTrans where idtrans = -1")).toInt(),
              0);
    noncash::TNonCashLedger ledger(*c);
    // Every account marked done must have a settled balance.
    for (const QVariantList& row : c->select(QStringLiteral("select idaccnt from Accounts where done")).rows)
        EXPECT_TRUE(ledger.Balance(row[0].toInt()).Settled()) << row[0].toInt();
    const Outcome r = debts({path});
    ASSERT_EQ(r.code, 0);
    int owing = 0;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.section(QLatin1Char(' '), -1).toDouble() > 0) ++owing;
    EXPECT_GE(owing, 3) << r.out.toStdString();
}

}  // namespace
