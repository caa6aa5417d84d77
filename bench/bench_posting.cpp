// Posting on a large shop: a waybill of 1 000 lines posted by the program (the dialect's multi-table
// updates applied per joined line) against the same updates written by hand as one SQLite
// transaction, and the time to make the demo shop with a year of 100 000 waybills.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "BenchTiming.h"
#include "cli/DemoCommand.h"
#include "db/DbFile.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPosting.h"

namespace {

// Builds a demo shop in a temporary directory, then for each of kRuns rounds writes two sales of
// kLines distinct articles. One sale is posted through waybills::TNakladPosting and the other
// through postByHand, and elapsed and processor milliseconds are collected for each. The series
// are reduced to medians and printed with their ratio, and the run ends by timing a second demo
// shop that also gets waybills. Sales and postings share one connection, so every posting changes
// the stock the next one sees.
QTextStream out(stdout);

// Article ids in writeSale are drawn from 1 to kGoods, so this must not exceed the number of
// articles the demo shop is created with.
constexpr int kGoods = 100000;
constexpr int kLines = 1000;
constexpr int kRuns = 15;

// Turns any SQLite result other than OK, DONE or ROW into sql::EDatabaseError with the
// connection's last message; because step results pass, it can wrap sqlite3_step as well as
// prepare and exec.
void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw sql::EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// A sale of the shop with kLines lines of different articles.
qint64 writeSale(sql::Connection& c, QRandomGenerator& random) {
    // Header and all lines go in one transaction, and the sale is written before the timer
    // restarts, so insert cost stays out of the timed posting.
    sql::Transaction t(c);
    c.execute(
        QStringLiteral("insert into Naklad(data, idow, otkogo, komu, idk, done, idprsn) "
                       "values(46000, 1, 1, 0, 2, false, 0)"));
    const qint64 idnakl = c.lastInsertId();
    std::vector<int> ids;
    // Draws until kLines distinct article ids are found; a repeat is dropped by the linear search
    // and drawn again.
    while (int(ids.size()) < kLines) {
        const int id = 1 + int(random.bounded(kGoods));
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    // Amount is 1 + id % 3, so article 7 gets 2 and article 9 gets 1; price, cost and unit are
    // fixed.
    for (int id : ids)
        c.execute(
            QStringLiteral("insert into Journal(idnakl, idgoods, amount, price, zak, ided) "
                           "values(:n, :g, :a, 10, 8, 1)"),
            {{QStringLiteral("n"), idnakl}, {QStringLiteral("g"), id}, {QStringLiteral("a"), 1 + id % 3}});
    t.commit();
    return idnakl;
}

// The posting's updates written by hand on the engine: the stock of every line's article, the
// line's stock and time, the posted flag.
void postByHand(sql::Connection& c, qint64 idnakl) {
    sqlite3* db = c.handle();
    auto prepare = [&](const char* text) {
        sqlite3_stmt* s = nullptr;
        check(db, sqlite3_prepare_v2(db, text, -1, &s, nullptr));
        return s;
    };
    // All four statements are prepared before the transaction opens; their preparation is timed
    // but happens outside the write lock.
    sqlite3_stmt* lines = prepare("SELECT idoper, idgoods, amount FROM Journal WHERE idnakl = ?");
    sqlite3_stmt* stock =
        prepare("UPDATE Goods SET rest1 = ifnull(rest1, 0) - ifnull(?, 0) WHERE idgoods = ?");
    sqlite3_stmt* line = prepare(
        "UPDATE Journal SET frest = (SELECT rest1 FROM Goods WHERE idgoods = ?), saletime = ? WHERE idoper = "
        "?");
    sqlite3_stmt* done = prepare("UPDATE Naklad SET done = -1 WHERE idnakl = ?");
    // BEGIN IMMEDIATE takes the write lock at once, so the server time, the line read and all
    // updates belong to one transaction.
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    const double now = c.scalar(QStringLiteral("select servertime from SrvrTime")).toDouble();
    struct Row {
        sqlite3_int64 idoper, idgoods;
        double amount;
    };
    std::vector<Row> rows;
    sqlite3_bind_int64(lines, 1, idnakl);
    // Lines are read into memory first, so Journal is not updated while this select is still
    // stepping over it.
    while (sqlite3_step(lines) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(lines, 0), sqlite3_column_int64(lines, 1),
                        sqlite3_column_double(lines, 2)});
    // Stock is decremented for every line before any line is updated, so the frest subquery below
    // sees the stock after the sale; ifnull counts a missing stock or amount as 0, and reset
    // readies the statement for the next row.
    for (const Row& r : rows) {
        sqlite3_bind_double(stock, 1, r.amount);
        sqlite3_bind_int64(stock, 2, r.idgoods);
        check(db, sqlite3_step(stock));
        sqlite3_reset(stock);
    }
    // Every line gets its article's new stock and the single server time read at the start, so all
    // lines of the sale share one time.
    for (const Row& r : rows) {
        sqlite3_bind_int64(line, 1, r.idgoods);
        sqlite3_bind_double(line, 2, now);
        sqlite3_bind_int64(line, 3, r.idoper);
        check(db, sqlite3_step(line));
        sqlite3_reset(line);
    }
    sqlite3_bind_int64(done, 1, idnakl);
    // -1 marks the waybill posted; writeSale inserts it with done false.
    check(db, sqlite3_step(done));
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    for (sqlite3_stmt* s : {lines, stock, line, done}) sqlite3_finalize(s);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        const QString file = dir.filePath(QStringLiteral("shop.db"));
        QElapsedTimer timer;
        timer.start();
        cli::DemoCommand::createDemo(file, {kGoods, 1});
        out << QStringLiteral("demo shop with %1 articles: %2 ms\n").arg(kGoods).arg(timer.elapsed());
        out.flush();

        sql::ConnectionPtr c = db::DbFile::open(file);
        // Fixed seed, so every run of the benchmark draws the same articles.
        QRandomGenerator random(5);
        waybills::TUnattendedPosting answers;
        std::vector<double> program, hand, programCpu, handCpu;
        for (int run = 0; run < kRuns; ++run) {
            // Alternated, so both see the same cache and file size.
            const qint64 a = writeSale(*c, random), b = writeSale(*c, random);
            timer.restart();
            double cpu = bench::CpuMs();
            // Only Post lies between the timer restart and the readings.
            const auto r = waybills::TNakladPosting(*c, answers).Post(a);
            programCpu.push_back(bench::CpuMs() - cpu);
            // nsecsElapsed divided by 1e6 keeps fractions of a millisecond, which elapsed() would
            // drop.
            program.push_back(double(timer.nsecsElapsed()) / 1e6);
            // A sale not reported as posted ends the run through the catch below with the
            // posting's message.
            if (r.outcome != waybills::TNakladPosting::Outcome::Posted) throw Exception(r.message);
            timer.restart();
            cpu = bench::CpuMs();
            postByHand(*c, b);
            handCpu.push_back(bench::CpuMs() - cpu);
            hand.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Prints the median of each series and their ratio; a program median of 12.00 ms against
        // 4.00 ms by hand gives ratio 3.00, so above 1 means the program is slower.
        auto figure = [&](const QString& what, const std::vector<double>& p, const std::vector<double>& h) {
            out << QStringLiteral(
                       "posting a sale of %1 lines, %2 (median of %3): program %4 ms, by hand %5 ms, "
                       "ratio %6\n")
                       .arg(kLines)
                       .arg(what)
                       .arg(kRuns)
                       .arg(bench::Median(p), 0, 'f', 2)
                       .arg(bench::Median(h), 0, 'f', 2)
                       .arg(bench::Median(p) / bench::Median(h), 0, 'f', 2);
        };
        figure(QStringLiteral("elapsed"), program, hand);
        figure(QStringLiteral("processor time"), programCpu, handCpu);
        out.flush();

        const QString big = dir.filePath(QStringLiteral("big.db"));
        timer.restart();
        // Unlike the first shop, this call passes a waybill count, and the summary's waybill and
        // line counts are printed with the time.
        const cli::DemoCommand::Summary s = cli::DemoCommand::createDemo(big, {kGoods, 1}, 100000);
        out << QStringLiteral("demo shop with %1 articles and %2 waybills (%3 lines): %4 ms\n")
                   .arg(kGoods)
                   .arg(s.waybills.waybills)
                   .arg(s.waybills.lines)
                   .arg(timer.elapsed());
    } catch (const Exception& e) {
        // Any Exception ends the benchmark here with exit code 1.
        QTextStream(stderr) << "bench_posting: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
