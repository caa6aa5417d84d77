// The non-cash ledger on a large shop (100 000 waybills, about a million lines, some three hundred
// buyers invoiced by quarter): loading the debt summary of every buyer, one buyer's refresh after a
// posting, and opening the window "Безнал" on the busiest buyer, each next to the same sums and rows
// read directly from SQLite with hand-written SQL. The shop is made once with the demo builder and
// kept under /tmp; delete the file to make it again.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <map>
#include <vector>

#include "BenchTiming.h"
#include "QuietWindows.h"
#include "cli/DemoCommand.h"
#include "core/DataIntf.h"
#include "db/DbFile.h"
#include "noncash/Accounts.h"
#include "noncash/BznDolg.h"
#include "noncash/BznalForm.h"
#include "platform/data/Dataset.h"

namespace {

QTextStream out(stdout);

// The article count of the cached shop, passed to createDemo whenever the file is missing.
constexpr int kGoods = 20000;

// Throws on any result code other than OK, DONE or ROW, so it can take both the prepare result and
// the final step result.
void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw sql::EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Runs a statement and hands every row to onRow.
void each(sqlite3* db, const char* text, const std::vector<qint64>& args,
          const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* s = nullptr;
    check(db, sqlite3_prepare_v2(db, text, -1, &s, nullptr));
    // Values are bound as 64-bit integers to ?1, ?2 and so on, in order.
    for (size_t i = 0; i < args.size(); ++i) sqlite3_bind_int64(s, int(i + 1), args[i]);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(s);
    // The statement is finalized before the last step's result is checked, so it is freed even
    // when check throws.
    sqlite3_finalize(s);
    check(db, rc);
}

// The seven per-buyer sums by hand (?1: one buyer, or -1 for all), as SQLite's own SQL.
const char* const kSums[7] = {
    "SELECT n.komu, sum(j.price*j.amount) FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl JOIN Accounts a "
    "ON "
    "a.idaccnt=j.idaccnt WHERE n.idk=2 AND n.done<>0 AND a.done=0 AND n.komu>0 AND j.idaccnt>0 AND (?1<0 OR "
    "n.komu=?1) "
    "GROUP BY n.komu",
    "SELECT n.komu, sum(j.price*j.amount) FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl WHERE n.idk=2 "
    "AND "
    "n.done<>0 AND n.komu>0 AND (j.idaccnt=0 OR j.idaccnt IS NULL) AND (?1<0 OR n.komu=?1) GROUP BY n.komu",
    "SELECT n.otkogo, sum(j.price*j.amount) FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl JOIN Accounts "
    "a ON "
    "a.idaccnt=j.idaccnt WHERE n.idk=6 AND n.done<>0 AND a.done=0 AND n.otkogo>0 AND j.idaccnt>0 AND (?1<0 "
    "OR "
    "n.otkogo=?1) GROUP BY n.otkogo",
    "SELECT n.otkogo, sum(j.price*j.amount) FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl WHERE n.idk=6 "
    "AND "
    "n.done<>0 AND n.otkogo>0 AND (j.idaccnt=0 OR j.idaccnt IS NULL) AND (?1<0 OR n.otkogo=?1) GROUP BY "
    "n.otkogo",
    "SELECT a.idbuyer, sum(p.suma) FROM Accounts a JOIN Payment p ON a.idaccnt=p.idaccnt WHERE a.done=0 AND "
    "(?1<0 OR "
    "a.idbuyer=?1) GROUP BY a.idbuyer",
    "SELECT a.idbuyer, sum(d.idtrans*d.suma) FROM Accounts a JOIN DolgTrans d ON a.idaccnt=d.idacctrans "
    "WHERE "
    "a.done=0 AND (?1<0 OR a.idbuyer=?1) GROUP BY a.idbuyer",
    "SELECT a.idbuyer, sum(d.idtrans*d.suma) FROM Accounts a JOIN DolgTrans d ON a.idaccnt=d.idaccnt WHERE "
    "a.done=0 "
    "AND (?1<0 OR a.idbuyer=?1) GROUP BY a.idbuyer",
};

// The debts by hand: buyer -> debt.
std::map<qint64, double> debtsByHand(sqlite3* db, qint64 buyer) {
    // Every Rekvizit row with special = 3 starts at zero, so a buyer with no rows in any sum still
    // appears. operator[] also adds any buyer that a sum returns without being in that list.
    std::map<qint64, double> debt;
    each(db, "SELECT idr FROM Rekvizit WHERE special=3 AND (?1<0 OR idr=?1) ORDER BY nik", {buyer},
         [&](sqlite3_stmt* s) { debt[sqlite3_column_int64(s, 0)] = 0; });
    // The signs pair with kSums in order. The two idk = 2 sums add, the two idk = 6 sums and the
    // payments subtract, the DolgTrans sum joined on idacctrans adds and the one joined on idaccnt
    // subtracts. For example, 1 000 from idk = 2, 200 from idk = 6 and 300 paid leave 500.
    const int sign[7] = {1, 1, -1, -1, -1, 1, -1};
    for (int k = 0; k < 7; ++k)
        each(db, kSums[k], {buyer}, [&](sqlite3_stmt* s) {
            debt[sqlite3_column_int64(s, 0)] += sign[k] * sqlite3_column_double(s, 1);
        });
    return debt;
}

// What the window reads when it opens on a buyer, by hand: the unbilled shipments and returns, the
// invoices with their sums, and the lists of the newest invoice.
qint64 windowByHand(sqlite3* db, qint64 buyer) {
    // rows counts every row of every statement below, to show the work done by hand.
    qint64 rows = 0;
    const auto count = [&rows](sqlite3_stmt*) { ++rows; };
    // The buyer goes into ?1 of both statements: komu for idk = 2 and otkogo for idk = 6. Only
    // lines with no idaccnt or idaccnt 0 are read.
    for (const char* raw :
         {"SELECT n.data, n.idnakl, j.idgoods, g.mark, e.ed, j.amount, j.price, j.idaccnt, j.idoper, "
          "j.price*j.amount FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl LEFT JOIN Goods g ON "
          "j.idgoods=g.idgoods LEFT JOIN Edizm e ON g.ided=e.ided WHERE n.idk=2 AND n.komu=?1 AND "
          "(j.idaccnt=0 OR j.idaccnt IS NULL) AND n.done<>0 ORDER BY n.data, n.idnakl, j.idoper",
          "SELECT n.data, n.idnakl, j.idgoods, g.mark, e.ed, j.amount, j.price, j.idaccnt, j.idoper, "
          "j.price*j.amount FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl LEFT JOIN Goods g ON "
          "j.idgoods=g.idgoods LEFT JOIN Edizm e ON g.ided=e.ided WHERE n.idk=6 AND n.otkogo=?1 AND "
          "(j.idaccnt=0 OR j.idaccnt IS NULL) AND n.done<>0 ORDER BY n.data, n.idnakl, j.idoper"})
        each(db, raw, {buyer}, count);
    // last stays 0 if the buyer has no Accounts row, and the lists below then ask for idaccnt 0.
    qint64 last = 0;
    each(db,
         "SELECT a.idaccnt, a.idbuyer, a.data, a.numaccnt, a.done, sum(t.amount*t.price) FROM Accounts a "
         "LEFT JOIN "
         "AccText t ON a.idaccnt=t.idaccnt WHERE a.idbuyer=?1 GROUP BY a.idaccnt ORDER BY a.data, "
         "a.numaccnt, a.idaccnt",
         {buyer}, [&](sqlite3_stmt* s) {
             ++rows;
             // Rows come ordered by data, numaccnt and idaccnt, so last ends as the id of the
             // final row in that order.
             last = sqlite3_column_int64(s, 0);
         });
    // Each of these lists takes the id found in last as ?1.
    for (const char* list :
         {"SELECT n.data, n.idnakl, j.idgoods, g.mark, e.ed, j.amount, j.price, j.idaccnt, j.idoper "
          "FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl LEFT JOIN Goods g ON j.idgoods=g.idgoods "
          "LEFT JOIN Edizm e ON g.ided=e.ided WHERE n.idk=2 AND j.idaccnt=?1 ORDER BY n.data, n.idnakl",
          "SELECT n.data, n.idnakl, j.idgoods, g.mark, e.ed, j.amount, j.price, j.idaccnt, j.idoper "
          "FROM Naklad n JOIN Journal j ON n.idnakl=j.idnakl LEFT JOIN Goods g ON j.idgoods=g.idgoods "
          "LEFT JOIN Edizm e ON g.ided=e.ided WHERE n.idk=6 AND j.idaccnt=?1 ORDER BY n.data, n.idnakl",
          "SELECT id, idaccnt, idgoods, mark, edizm, amount, price FROM AccText WHERE idaccnt=?1 ORDER BY id",
          "SELECT idpmnt, idaccnt, data, numpp, suma FROM Payment WHERE idaccnt=?1 ORDER BY data, numpp",
          "SELECT id, idaccnt, idacctrans, idtrans, suma FROM DolgTrans WHERE idaccnt=?1 ORDER BY id",
          "SELECT idaccnt, idacctrans, idtrans, suma FROM DolgTrans WHERE idacctrans=?1 ORDER BY id",
          "SELECT id, idaccnt, doveren, person FROM Doveren WHERE idaccnt=?1 ORDER BY id"})
        each(db, list, {last}, count);
    return rows;
}

void line(const QString& what, double program, double hand, int runs) {
    // The ratio is program over hand to two decimals, so 12.0 ms against 4.0 ms prints 3.00.
    out << QStringLiteral("%1, median of %2: program %3 ms, by hand %4 ms, ratio %5\n")
               .arg(what)
               .arg(runs)
               .arg(program, 0, 'f', 1)
               .arg(hand, 0, 'f', 1)
               .arg(program / hand, 0, 'f', 2);
    out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QuietWindows quiet;
    // --waybills N and --buyers B make another shop (100 000 waybills and 300 more buyers by default).
    int waybills = 100000, buyers = 300;
    const QStringList args = QCoreApplication::arguments();
    // Each flag reads the word after it, so a flag given as the last argument is ignored. A value
    // that is not a number becomes 0 through toInt.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--waybills")) waybills = args[i + 1].toInt();
        if (args[i] == QLatin1String("--buyers")) buyers = args[i + 1].toInt();
    }
    const QString kCachedShop =
        QDir::tempPath() + QStringLiteral("/tovarix-bench-noncash-%1-%2.db").arg(waybills).arg(buyers);
    try {
        if (!QFileInfo::exists(kCachedShop)) {
            QElapsedTimer timer;
            timer.start();
            const cli::DemoCommand::Summary s =
                cli::DemoCommand::createDemo(kCachedShop, {kGoods, 1}, waybills, buyers);
            out << QStringLiteral("demo shop made in %1 s: %2\n")
                       .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                       .arg(cli::DemoCommand::describe(s));
            out.flush();
        }
        // Opened read only, so the cached shop stays as built for later runs.
        sql::ConnectionPtr c = db::DbFile::open(kCachedShop, db::DbFile::Access::ReadOnly);
        // The program's objects made below take c through this source. They and the hand-written
        // SQL therefore read the same file on one connection. The source is cleared before the try
        // block ends.
        SetSharedConnectionSource([c] { return c; });
        sqlite3* db = c->handle();
        // The buyer with the most journal lines on idk = 2 waybills with komu above 0.
        const qint64 busiest =
            c->scalar(QStringLiteral(
                          "select top 1 n.komu from Naklad n inner join Journal j on n.idnakl = j.idnakl "
                          "where n.idk = 2 and n.komu > 0 group by n.komu order by Count(*) desc"))
                .toLongLong();
        out << QStringLiteral(
                   "shop: %1 waybills, %2 lines, %3 buyers, %4 invoices; busiest buyer %5 with %6 lines\n")
                   .arg(c->scalar(QStringLiteral("select Count(*) from Naklad")).toLongLong())
                   .arg(c->scalar(QStringLiteral("select Count(*) from Journal")).toLongLong())
                   .arg(c->scalar(QStringLiteral("select Count(*) from Rekvizit where special = 3"))
                            .toLongLong())
                   .arg(c->scalar(QStringLiteral("select Count(*) from Accounts")).toLongLong())
                   .arg(busiest)
                   .arg(c->scalar(QStringLiteral(
                                      "select Count(*) from Naklad n inner join Journal j on n.idnakl = "
                                      "j.idnakl where n.komu = :b"),
                                  {{QStringLiteral("b"), busiest}})
                            .toLongLong());

        // The summary: every buyer's debt, and the sums agree with the hand-written ones.
        std::unique_ptr<noncash::TBznDolg> dolg;
        std::map<qint64, double> hand;
        // Each of the five runs builds a fresh TBznDolg, so construction is what is timed. The
        // last one stays in dolg for the comparison and the refresh.
        const double load = bench::MedianMs(5, [&] { dolg = std::make_unique<noncash::TBznDolg>(); });
        const double loadHand = bench::MedianMs(5, [&] { hand = debtsByHand(db, -1); });
        int differ = 0;
        // Counts the buyers whose hand-written debt, passed through Currency::fromDouble, is not
        // equal to what DebtOf returns.
        for (const auto& [buyer, debt] : hand)
            if (dolg->DebtOf(int(buyer)) != Currency::fromDouble(debt)) ++differ;
        line(QStringLiteral("debt summary of %1 buyers (%2 differ from the hand sums rounded)")
                 .arg(hand.size())
                 .arg(differ),
             load, loadHand, 5);

        // Only the busiest buyer is refreshed. The hand figure limits every sum to that buyer
        // through ?1.
        const double refresh = bench::MedianMs(15, [&] { dolg->RefreshBuyer(int(busiest)); });
        const double refreshHand = bench::MedianMs(15, [&] { debtsByHand(db, busiest); });
        line(QStringLiteral("one buyer's debt after a posting"), refresh, refreshHand, 15);

        // The window, opened and shown on the busiest buyer.
        qint64 rows = 0;
        {
            // The window opens on the buyer it showed last: make that the busiest one.
            noncash::TfrmBznal window(nullptr);
            window.CreateProviders();
            window.SelectBuyer(int(busiest));
        }
        // Each run builds, loads and destroys a window, so its teardown is inside the timed work
        // too.
        const double open = bench::MedianMs(5, [&] {
            noncash::TfrmBznal window(nullptr);
            window.CreateProviders();
            // Throws if the window opened on another buyer, because the row counts would then
            // belong to someone else.
            if (window.CurrentBuyer() != int(busiest))
                throw Exception(QStringLiteral("opened on another buyer"));
            // Adds up the rows of the four lists the window fills when it opens.
            rows = window.RawProd()->recordCount() + window.RawVzvrt()->recordCount() +
                   window.Accounts()->Cache().recordCount() + window.Prodcd()->recordCount();
        });
        const double openHand = bench::MedianMs(5, [&] { windowByHand(db, busiest); });
        line(QStringLiteral("window opened on the busiest buyer (%1 rows in its first lists)").arg(rows),
             open, openHand, 5);
        // Cleared on the normal path; a throw skips this line and goes straight to the catch.
        SetSharedConnectionSource(nullptr);
    } catch (const Exception& e) {
        // Any Exception, including a window opened on the wrong buyer, ends the run with its
        // message and exit code 1.
        QTextStream(stderr) << "bench_noncash: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
