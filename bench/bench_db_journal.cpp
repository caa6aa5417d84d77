// Timing of the database's hot paths on a large shop: 100 000 articles, 100 000 waybills with a
// million journal lines. Prints one line per figure.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/DemoCommand.h"
#include "db/DbFile.h"
#include "db/FileChecks.h"
#include "db/StoredQueries.h"

namespace {

QTextStream out(stdout);

// Divides ms by repeats. One run prints whole milliseconds; several runs print three decimals and
// the run count, so 1234 ms over 1000 runs prints "1.234 ms each (1000 runs)".
void report(const QString& what, qint64 ms, int repeats = 1) {
    out << what << ": " << QString::number(double(ms) / repeats, 'f', repeats > 1 ? 3 : 0) << " ms"
        << (repeats > 1 ? QStringLiteral(" each (%1 runs)").arg(repeats) : QString()) << '\n';
    // Each figure is flushed at once, so the lines of a long run can be read while later steps are
    // still working.
    out.flush();
}

// Writes waybills rows into Naklad, each with linesEach Journal lines on random articles, inside
// one transaction. Both inserts are prepared once and rebound for every row. With the sizes in
// main this is 100 000 waybills and 1 000 000 lines.
void writeJournal(sql::Connection& c, int waybills, int linesEach, int goods) {
    // A fixed seed gives the same kinds, articles and amounts on every run, so figures from
    // different runs compare like for like.
    QRandomGenerator random(11);
    // In SQLite a negative cache_size is a size in kibibytes rather than pages. This lets this
    // connection's page cache grow to about 200 000 KiB during the bulk insert.
    c.executeNative(QStringLiteral("PRAGMA cache_size=-200000"));
    // One transaction covers the whole load, so the million inserts are committed together rather
    // than one by one.
    sql::Transaction t(c);
    sql::Statement n =
        c.prepare(QStringLiteral("insert into Naklad (idnakl, data, idow, otkogo, komu, idk, done, idprsn) "
                                 "values (:idnakl, :data, 1, :otkogo, :komu, :idk, -1, 0)"));
    sql::Statement j = c.prepare(
        QStringLiteral("insert into Journal (idgoods, amount, price, zak, frest, idnakl, ided, saletime) "
                       "values (:idgoods, :amount, :price, :zak, 0, :idnakl, 1, :saletime)"));
    // The dates are counted back from this fixed value, so the file holds the same dates on every
    // run.
    const double today = 46000;
    for (int w = 1; w <= waybills; ++w) {
        // About seven waybills in ten get kind 2 and the rest kind 1. The kind then decides the
        // otkogo, komu and idk values bound below.
        const int kind = random.bounded(10) < 7 ? 2 : 1;
        // Dates rise evenly with the waybill number over the 730 units below today. With 100 000
        // waybills, w = 1 gives 45270.0073, w = 50 000 gives 45635 and the last waybill gives
        // exactly 46000.
        const double date = today - 730 + double(w) * 730 / waybills;
        // idnakl is bound explicitly from 1 upward, so the lookups in main can draw any number in
        // 1..waybills.
        n.bind(QStringLiteral("idnakl"), w);
        n.bind(QStringLiteral("data"), date);
        n.bind(QStringLiteral("otkogo"), kind == 1 ? 2 : 1);
        n.bind(QStringLiteral("komu"), kind == 1 ? 1 : 0);
        n.bind(QStringLiteral("idk"), kind);
        n.execute();
        for (int l = 0; l < linesEach; ++l) {
            // Articles come from 1..goods and amounts from 1..5. A million lines over 100 000
            // articles averages ten lines per article.
            j.bind(QStringLiteral("idgoods"), 1 + random.bounded(goods));
            j.bind(QStringLiteral("amount"), 1 + random.bounded(5));
            j.bind(QStringLiteral("price"), 100.0);
            j.bind(QStringLiteral("zak"), 80.0);
            j.bind(QStringLiteral("idnakl"), w);
            // saletime is the waybill's date plus half, so every line stays on its waybill's date.
            j.bind(QStringLiteral("saletime"), date + 0.5);
            j.execute();
        }
    }
    t.commit();
}

// Writes payments with amounts of kopecks in one transaction, as a day's work would.
qint64 writePayments(sql::Connection& c, int count) {
    // The figure includes the final commit, so it covers the whole batch as written to the file.
    QElapsedTimer timer;
    timer.start();
    sql::Transaction t(c);
    // Each insert passes its text again with fresh bound values. idaccnt is the loop index, and
    // suma cycles through kopeck amounts: i = 12 345 gives 123.45, and after 999.99 at 99 999 it
    // starts again at 0.
    for (int i = 0; i < count; ++i)
        c.execute(
            QStringLiteral("insert into Payment (idaccnt, data, numpp, suma) values (:a, 46000, '1', :s)"),
            {{QStringLiteral("a"), i}, {QStringLiteral("s"), (i % 100000) / 100.0}});
    t.commit();
    return timer.elapsed();
}

// The program's connect: the first connection checks the whole file, the second finds it checked.
void reportOpening(const QString& file, const QString& what) {
    // Both connections stay open until the function returns, so the second open happens while the
    // first is still held.
    QElapsedTimer timer;
    timer.start();
    sql::ConnectionPtr first = db::DbFile::open(file);
    report(
        QStringLiteral("opening %1 (%2 MB), its checks included").arg(what).arg(QFileInfo(file).size() >> 20),
        timer.elapsed());
    timer.restart();
    sql::ConnectionPtr second = db::DbFile::open(file);
    report(QStringLiteral("a second connection to it"), timer.elapsed());
}

}  // namespace

// The steps run in a fixed order: build the demo shop, time its opening, add the journal, time
// opening again, then the integrity check, five kinds of read and two payment batches. The payment
// part drops triggers, so it has to stay last.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int goods = 100000, waybills = 100000, linesEach = 10;
    // The directory and the database inside it are removed when dir goes out of scope at the end
    // of main.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    try {
        QElapsedTimer timer;
        timer.start();
        cli::DemoCommand::createDemo(file, {goods, 1});
        report(QStringLiteral("demo shop with %1 articles").arg(goods), timer.elapsed());
        reportOpening(file, QStringLiteral("the demo shop"));

        sql::ConnectionPtr c = db::DbFile::open(file);
        timer.restart();
        writeJournal(*c, waybills, linesEach, goods);
        report(QStringLiteral("%1 waybills with %2 journal lines").arg(waybills).arg(waybills * linesEach),
               timer.elapsed());
        // The connection used for writing is released before the openings are timed, so they do
        // not run beside it.
        c.reset();
        reportOpening(file, QStringLiteral("the shop with its journal"));
        c = db::DbFile::open(file);
        timer.restart();
        // The check is timed on its own, to set against the opening figure that includes the
        // checks.
        db::requireSound(*c);
        report(QStringLiteral("full integrity check alone"), timer.elapsed());

        // A separate fixed seed makes each run ask for the same waybills, articles, months and
        // sections.
        QRandomGenerator random(3);
        const int runs = 1000;
        timer.restart();
        // idnakl is drawn from 1..waybills, so it always names a waybill written by writeJournal.
        for (int i = 0; i < runs; ++i)
            c->select(QStringLiteral(
                          "select idoper,idgoods,amount,price,zak,frest,idnakl,ided,catnomer, Sum(amount) "
                          "as sumamount from Journal where idnakl=:idnakl group by  idoper,idgoods,amount,"
                          "price,zak,frest,idnakl,ided,catnomer order by idoper;"),
                      {{QStringLiteral("idnakl"), 1 + random.bounded(waybills)}});
        report(QStringLiteral("lines of one waybill"), timer.elapsed(), runs);

        timer.restart();
        for (int i = 0; i < 200; ++i)
            c->select(QStringLiteral("select n.data, n.idk, j.amount from Journal j inner join Naklad n on "
                                     "j.idnakl=n.idnakl where j.idgoods=:id"),
                      {{QStringLiteral("id"), 1 + random.bounded(goods)}});
        report(QStringLiteral("movements of one article"), timer.elapsed(), 200);

        timer.restart();
        for (int i = 0; i < 50; ++i) {
            // from lies in 45300..45999 and each window is 31 wide. Every window therefore falls
            // inside the journal's dates (45270..46000) and holds about 100 000 × 31 / 730 ≈ 4 250
            // waybills.
            const double from = 45300 + random.bounded(700);
            c->select(QStringLiteral("select * from Naklad where data >= :a and data < :b order by idnakl"),
                      {{QStringLiteral("a"), from}, {QStringLiteral("b"), from + 31}});
        }
        report(QStringLiteral("waybills of one month"), timer.elapsed(), 50);

        timer.restart();
        for (int i = 0; i < 50; ++i)
            c->select(QStringLiteral("select * from Goods where idtype=:t and not hidden order by mark"),
                      {{QStringLiteral("t"), 2 + random.bounded(30)}});
        report(QStringLiteral("articles of one section"), timer.elapsed(), 50);

        timer.restart();
        // This reads every article once, so it is a single run rather than a median or average.
        c->select(QStringLiteral("select idgoods, mark, rest1, rest2, hidden from Goods order by mark;"));
        report(QStringLiteral("goods lookup sorted by name"), timer.elapsed());

        timer.restart();
        db::StoredQueries::run(*c, QStringLiteral("QWSold"));
        report(QStringLiteral("weekly sales (QWSold)"), timer.elapsed());

        // What holding money columns to four decimals costs a writer: the same payments with and
        // without the rounding triggers.
        const int payments = 100000;
        report(QStringLiteral("%1 payments written, money rounding on").arg(payments),
               writePayments(*c, payments));
        // Emptying Payment after the first batch makes the second batch write into the same empty
        // table, so the two figures differ only by the triggers.
        c->execute(QStringLiteral("delete from Payment"));
        // Dropping the two triggers changes the file for the rest of the run, which is why this
        // comparison comes after every other figure.
        for (const QString& name :
             {QStringLiteral("Payment_suma_money_insert"), QStringLiteral("Payment_suma_money_update")})
            c->executeNative(QStringLiteral("DROP TRIGGER \"%1\"").arg(name));
        report(QStringLiteral("%1 payments written, money rounding off").arg(payments),
               writePayments(*c, payments));
    } catch (const Exception& e) {
        // Any Exception from building, opening or querying ends the run with its message and exit
        // code 1.
        QTextStream(stderr) << "bench_db_journal: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
