// The profit of a period on a large shop (100 000 waybills, about a million lines): the ten figures
// of the profit window computed by the program (data objects, Jet statements through the dialect
// layer) for a month and for a year, against the same ten sums written by hand in SQLite's own SQL
// and run on the engine directly. The shop is made once with the demo builder and kept under /tmp;
// delete the file to make it again.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <vector>

#include "BenchTiming.h"
#include "cli/DemoCommand.h"
#include "core/DataIntf.h"
#include "core/DatePeriod.h"
#include "db/DbFile.h"
#include "expenses/Calc.h"
#include "expenses/ProfitFigures.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/Translator.h"

namespace {

QTextStream out(stdout);

// The cached file's name carries neither count, so after changing them delete the file, or the old
// shop is measured again.
constexpr int kGoods = 20000;
constexpr int kWaybills = 100000;

const QString kCachedShop = QDir::tempPath() + QStringLiteral("/tovarix-bench-profit-100k.db");

// It takes both prepare and step results, so SQLITE_ROW and SQLITE_DONE count as success beside
// SQLITE_OK. Any other code throws with the connection's current error message.
void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw sql::EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The ten sums by hand: the same joins and conditions, the period's ends as numbers.
const char* const kByHand[10] = {
    "SELECT sum(j.amount * j.price) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE n.data >= ?1 "
    "AND "
    "n.data <= ?2 AND n.komu = 0 AND n.idk = 2 AND n.done <> 0",
    "SELECT sum(j.amount * j.price) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE n.data >= ?1 "
    "AND "
    "n.data <= ?2 AND n.komu > 0 AND n.idk = 2 AND n.done <> 0",
    "SELECT sum(j.amount * j.price) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE n.data >= ?1 "
    "AND "
    "n.data <= ?2 AND n.otkogo = 0 AND n.idk = 6 AND n.done <> 0",
    "SELECT sum(j.amount * j.price) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE n.data >= ?1 "
    "AND "
    "n.data <= ?2 AND n.otkogo > 0 AND n.idk = 6 AND n.done <> 0",
    "SELECT sum(j.amount * (j.price - j.zak)) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE "
    "n.data >= "
    "?1 AND n.data <= ?2 AND n.komu = 0 AND n.idk = 2 AND n.done <> 0",
    "SELECT sum(j.amount * (j.price - j.zak)) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE "
    "n.data >= "
    "?1 AND n.data <= ?2 AND n.komu > 0 AND n.idk = 2 AND n.done <> 0",
    "SELECT sum(j.amount * (j.price - j.zak)) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE "
    "n.data >= "
    "?1 AND n.data <= ?2 AND n.otkogo = 0 AND n.idk = 6 AND n.done <> 0",
    "SELECT sum(j.amount * (j.price - j.zak)) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE "
    "n.data >= "
    "?1 AND n.data <= ?2 AND n.otkogo > 0 AND n.idk = 6 AND n.done <> 0",
    "SELECT sum(suma) FROM Charges WHERE data >= ?1 AND data <= ?2",
    "SELECT sum(j.amount * j.price) FROM Journal j JOIN Naklad n ON j.idnakl = n.idnakl WHERE n.data >= ?1 "
    "AND "
    "n.data <= ?2 AND n.idk = 7 AND n.done <> 0",
};

// Each of the ten statements is prepared, bound and finalized on every call, so preparation falls
// inside the hand timing. ?1 and ?2 get the period's ends as Jet day numbers, and one step reads
// the single aggregate row. A sum over no rows is NULL, which sqlite3_column_double reads as 0.0.
std::array<double, 10> byHand(sqlite3* db, double start, double fin) {
    std::array<double, 10> sums{};
    for (int k = 0; k < 10; ++k) {
        sqlite3_stmt* s = nullptr;
        check(db, sqlite3_prepare_v2(db, kByHand[k], -1, &s, nullptr));
        sqlite3_bind_double(s, 1, start);
        sqlite3_bind_double(s, 2, fin);
        check(db, sqlite3_step(s));
        sums[size_t(k)] = sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
    }
    return sums;
}

void compare(sqlite3* db, const QString& what, const QDate& start, const QDate& fin, int runs) {
    // The start is a bare day number, while the end is the period's last instant converted with
    // its time of day, so entries later on the fin day still satisfy data <= ?2.
    const double s = sql::toJetDate(start), f = sql::toJetDateTime(DatePeriod{start, fin}.lastInstant());
    std::vector<double> program, hand, programCpu, handCpu;
    expenses::TProfitFigures figures;
    std::array<double, 10> sums{};
    // Each run times the program and then the hand SQL back to back. Wall time comes from
    // nanoseconds and processor time from bench::CpuMs, and only the last run's figures and sums
    // reach the check below.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        double cpu = bench::CpuMs();
        figures = expenses::TProfitFigures::Calculate(start, fin);
        programCpu.push_back(bench::CpuMs() - cpu);
        program.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        cpu = bench::CpuMs();
        sums = byHand(db, s, f);
        handCpu.push_back(bench::CpuMs() - cpu);
        hand.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Kinds are matched by index, so the order of kByHand must follow ByKind. The two sides are
    // compared as Currency, the hand sum after Currency::fromDouble.
    for (int k = 0; k < 10; ++k)
        if (figures.ByKind(k) != Currency::fromDouble(sums[size_t(k)]))
            throw Exception(QStringLiteral("kind %1 differs: %2 / %3")
                                .arg(k)
                                .arg(figures.ByKind(k).toString(4))
                                .arg(sums[size_t(k)], 0, 'f', 4));
    // The ratio divides the two wall medians: 30.0 ms for the program against 12.0 ms by hand
    // prints 2.50.
    out << QStringLiteral(
               "ten figures for %1 (%2 - %3, sales %4), median of %5: program %6 ms (processor %7 ms), "
               "by hand %8 ms (processor %9 ms), ratio %10\n")
               .arg(what, start.toString(QStringLiteral("dd.MM.yyyy")),
                    fin.toString(QStringLiteral("dd.MM.yyyy")), figures.SalesTotal().toString(2))
               .arg(runs)
               .arg(bench::Median(program), 0, 'f', 1)
               .arg(bench::Median(programCpu), 0, 'f', 1)
               .arg(bench::Median(hand), 0, 'f', 1)
               .arg(bench::Median(handCpu), 0, 'f', 1)
               .arg(bench::Median(program) / bench::Median(hand), 0, 'f', 2);
    out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    try {
        if (!QFileInfo::exists(kCachedShop)) {
            QElapsedTimer timer;
            timer.start();
            const cli::DemoCommand::Summary s =
                cli::DemoCommand::createDemo(kCachedShop, {kGoods, 1}, kWaybills);
            out << QStringLiteral("demo shop made: %1 waybills, %2 lines, %3 expenses: %4 s (kept as %5)\n")
                       .arg(s.waybills.waybills)
                       .arg(s.waybills.lines)
                       .arg(s.expenses)
                       .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                       .arg(kCachedShop);
            out.flush();
        }
        // The file is opened read-only, and the shared source hands this same connection to the
        // data objects, so Calculate reads the file that the hand SQL reads through c->handle().
        sql::ConnectionPtr c = db::DbFile::open(kCachedShop, db::DbFile::Access::ReadOnly);
        SetSharedConnectionSource([c] { return c; });
        out << QStringLiteral("shop: %1 waybills, %2 lines\n")
                   .arg(c->scalar(QStringLiteral("select Count(*) from Naklad")).toLongLong())
                   .arg(c->scalar(QStringLiteral("select Count(*) from Journal")).toLongLong());

        // The periods end at the shop's last waybill: its last full month, and the year up to it.
        const QDate last =
            sql::jetToDate(c->scalar(QStringLiteral("select Max(data) from Naklad")).toDouble());
        // monthStart is the first day of the month before the last waybill's month, and the month
        // ends on its daysInMonth. A last waybill anywhere in the fifth month gives the 1st to the
        // 30th of the fourth, even when the fifth is complete.
        const QDate monthStart = QDate(last.year(), last.month(), 1).addMonths(-1);
        // Warm the page cache once, as the program's file is warm after the first use.
        expenses::TProfitFigures::Calculate(last.addYears(-1), last);
        compare(c->handle(), QStringLiteral("a month"), monthStart,
                QDate(monthStart.year(), monthStart.month(), monthStart.daysInMonth()), 15);
        // The year starts the day after the same day a year before, so both ends are inclusive and
        // it covers one year ending on the last waybill's day.
        compare(c->handle(), QStringLiteral("a year"), last.addYears(-1).addDays(1), last, 7);
        // This shows what the dialect layer makes of the first figure's statement, to read beside
        // kByHand[0].
        out << QStringLiteral("kind 0 as the engine runs it: %1\n")
                   .arg(sql::translate(expenses::TCalc::Statement(0)));
        // The source is cleared before the connection goes out of scope at the end of the try
        // block.
        SetSharedConnectionSource(nullptr);
    } catch (const Exception& e) {
        // Any Exception, including a figure that differs from its hand sum, is printed to stderr
        // and gives exit code 1.
        QTextStream(stderr) << "bench_profit: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
