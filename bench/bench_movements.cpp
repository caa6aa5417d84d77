// The goods movements and the stock-sum history on a large demo shop: 100 000 articles and 100 000
// waybills with about a million journal lines, built once with the demo builder and kept under /tmp.
// Prints the program's figures next to the same queries written for SQLite by hand.
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "BenchTiming.h"
#include "cli/DemoCommand.h"
#include "core/DataIntf.h"
#include "db/DbFile.h"
#include "movements/GoodsMovements.h"
#include "movements/SumRestData.h"
#include "platform/data/Dataset.h"
#include "platform/sql/JetDate.h"

namespace {

QTextStream out(stdout);
// Each figure is bench::MedianMs over this many runs of the same work.
constexpr int kRuns = 7;

// The shop of the first run, made again only when missing (a new file name when the demo changes).
QString largeShop() {
    // The path carries TOVARIX_FILE_VERSION, so a shop built under another value is not reused.
    // Whether to build is decided by the file's existence alone, so a file already at this path is
    // used as it stands.
    const QString path =
        QStringLiteral("/tmp/tovarix-bench-movements-%1-v2.db").arg(QStringLiteral(TOVARIX_FILE_VERSION));
    if (!QFileInfo::exists(path)) {
        out << "building the demo shop " << path << " (once; about two to three minutes)\n";
        out.flush();
        QElapsedTimer t;
        t.start();
        // Builds 100 000 articles and 100 000 waybills; the build time is printed in whole
        // seconds.
        cli::DemoCommand::createDemo(path, cli::DemoShopBuilder::Options{100000, 1}, 100000);
        out << "built in " << t.elapsed() / 1000 << " s\n";
    }
    return path;
}

double median(const std::function<void()>& work) {
    return bench::MedianMs(kRuns, work);
}

// Steps through every row of a native statement with its numbers bound in order.
int nativeRows(sqlite3* db, const char* sql, const std::vector<double>& numbers) {
    // Placeholders are numbered ?1, ?2 and so on, and numbers[i] is bound to ?(i+1) as a double. A
    // statement that uses only ?3 therefore still needs two values in front of it.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(db)));
    for (size_t i = 0; i < numbers.size(); ++i) sqlite3_bind_double(st, int(i + 1), numbers[i]);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Every column is fetched as text, which makes SQLite convert each value. The by-hand
        // figure thus pays for reading the rows and not only for finding them.
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void line(const QString& what, double program, double native, int rows) {
    out << what << ": " << QString::number(program, 'f', 1) << " ms, by hand on SQLite "
        << QString::number(native, 'f', 1) << " ms (ratio " << QString::number(program / native, 'f', 2)
        << "), " << rows << " rows\n";
    out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString path = largeShop();
    // Opened read only, so the shop stays as it was built for the next run.
    sql::ConnectionPtr c = db::DbFile::open(path, db::DbFile::Access::ReadOnly);
    sqlite3* raw = c->handle();
    out << "shop: " << (QFileInfo(path).size() >> 20) << " MB, "
        << c->scalar(QStringLiteral("select count(*) from Naklad")).toInt() << " waybills, "
        << c->scalar(QStringLiteral("select count(*) from Journal")).toInt() << " lines\n";

    // The article moved most often, over the year before the newest waybill.
    const qint64 article =
        c->scalar(QStringLiteral("select top 1 idgoods from Journal group by idgoods order by count(*) desc"))
            .toLongLong();
    // to is the date of the newest waybill, and from is the same day one year earlier.
    const QDate to = sql::jetToDate(c->scalar(QStringLiteral("select max(data) from Naklad")).toDouble());
    const QDate from = to.addYears(-1);

    movements::TGoodsMovements m(c);
    m.SetDateFrom(from);
    m.SetDateTo(to);
    int rows = 0;
    // Each run clears the goods and adds the article again, so every run rebuilds the detail from
    // scratch.
    const double program = median([&] {
        m.ClearGoods();
        m.AddArticles(QString::number(article) + QLatin1Char(','));
        // The filter is switched off so that recordCount counts every detail row. It is switched
        // back on so the next run starts from the same state.
        m.Detail().setFiltered(false);
        rows = m.Detail().recordCount();
        m.Detail().setFiltered(true);
    });
    // The upper bound is the day after to, compared with a strict less-than, so every waybill
    // dated to is included whatever its time part. ?3 carries the article.
    const std::vector<double> period{sql::toJetDate(from), sql::toJetDate(to.addDays(1)), double(article)};
    int nativeCount = 0;
    const double native = median([&] {
        // The article is the only value this statement uses, in the third place, so the first two
        // places are zeros.
        nativeRows(raw, "select idgoods, mark from Goods where idgoods in (?3) order by mark",
                   {0, 0, double(article)});
        nativeCount =
            nativeRows(raw,
                       "select n.data, j.saletime, n.idnakl, k.kind, sum(j.amount), j.price, j.frest, "
                       "j.idgoods, j.idoper "
                       "from Naklad n join Journal j on n.idnakl = j.idnakl join Kind k on n.idk = k.idk "
                       "where n.data >= ?1 and n.data < ?2 and n.done <> 0 and j.idgoods in (?3) "
                       "group by n.data, j.saletime, n.idnakl, k.kind, j.price, j.frest, j.idgoods, j.idoper "
                       "order by n.data, j.saletime, n.idnakl",
                       period);
    });
    line(QStringLiteral("movements of the busiest article over a year"), program, native, rows);
    const QString detailSql =
        movements::TGoodsMovements::DetailSql(QString::number(article) + QLatin1Char(','), from, to);
    // Running the statement alone, without the object's other work, shows how much of the program
    // figure is the query itself.
    const double statement = median([&] { c->select(detailSql); });
    out << "  of which the detail statement through the dialect layer: " << QString::number(statement, 'f', 1)
        << " ms\n";
    // A difference in counts is only printed; the run continues.
    if (nativeCount != rows) out << "  (the hand-written query found " << nativeCount << " rows)\n";

    // The stock-sum history of the newest month, as the window loads it.
    SetSharedConnectionSource([c] { return c; });
    // Create takes its connection from the source set just above, which hands out c. The source is
    // cleared again before main returns.
    auto sums = TMyADOData::Create<movements::TSumRestData>();
    const QDate monthStart(to.year(), to.month(), 1);
    // The last day of the month: 1 March gives 31 March, and 1 February of a leap year gives 29
    // February.
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    int sumRows = 0;
    const double history = median([&] {
        sums->Load(monthStart, monthEnd);
        sumRows = sums->GetDataSet()->recordCount();
    });
    const std::vector<double> month{sql::toJetDate(monthStart),
                                    sql::toJetDateTime(QDateTime(monthEnd, QTime(23, 59, 59, 999)))};
    const double historyNative = median([&] {
        nativeRows(
            raw,
            "select n.data, j.saletime, n.idnakl, n.idk, sum(j.price*j.amount), rs.instrestsuma, rs.restsuma "
            "from Naklad n join Journal j on n.idnakl = j.idnakl join RestSuma rs on rs.operdate = n.data "
            "and rs.opertime = j.saletime where n.data between ?1 and ?2 "
            "group by n.data, j.saletime, n.idnakl, n.idk, rs.instrestsuma, rs.restsuma",
            month);
    });
    line(QStringLiteral("stock-sum history of a month"), history, historyNative, sumRows);
    SetSharedConnectionSource(nullptr);
    return 0;
}
