// Timing of the dataset layer on a 100 000-article goods table: open, sort and filter through
// data::Dataset next to the same query read by a plain reader into typed arrays on the same
// connection, and the filtering grid showing all the rows. Prints one line per figure (the aim is
// 1.5 times the plain reader at most) and fails when the dataset is more than three times slower.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataGrid.h"

namespace {

QTextStream out(stdout);
const int kGoods = 100000;
// Each timing below takes the best of three runs, the minimum, not a median, so one slow run
// caused by other load on the machine does not count.
const int kRuns = 3;

// Best of several runs, in milliseconds; `prepare` runs before each, untimed.
double bestOf(const std::function<void()>& run, const std::function<void()>& prepare = {}) {
    // Starts far above any real time so the first run always replaces it; for runs of 12.0, 9.5
    // and 10.1 ms the result is 9.5.
    double best = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        if (prepare) prepare();
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Creates the Goods table with the engine's own SQL and fills it in one transaction from a
// generator seeded with 7, so every run of the benchmark gets the same rows.
void generateGoods(sql::Connection& c) {
    c.executeNative(QStringLiteral(
        "create table Goods (idgoods INTEGER PRIMARY KEY AUTOINCREMENT, idtype INTEGER, catnomer TEXT, mark "
        "TEXT, "
        "ided INTEGER, price REAL, zak REAL, rest1 REAL, rest2 REAL, hidden INTEGER NOT NULL DEFAULT 0, "
        "chk INTEGER NOT NULL DEFAULT 0, sold REAL)"));
    // Sixteen words, matching `bounded(16)`; the mark is two of them plus the row number, so "Abc"
    // in either position gives the text that the filter '%abc %' looks for.
    static const char* words[] = {"Молоток", "Гвоздь", "Отвертка", "Кабель",     "Розетка", "Лампа",
                                  "Краска",  "Кисть",  "Шуруп",    "Дюбель",     "Клей",    "Пила",
                                  "Рулетка", "Abc",    "Провод",   "Выключатель"};
    QRandomGenerator random(7);
    sql::Transaction t(c);
    sql::Statement ins = c.prepare(
        QStringLiteral("insert into Goods (idtype, catnomer, mark, ided, price, zak, rest1, rest2, chk) "
                       "values (:idtype, :catnomer, :mark, :ided, :price, :zak, :rest1, :rest2, :chk)"));
    for (int i = 0; i < kGoods; ++i) {
        // Purchase price from 1.00 to 1000.99 in steps of a hundredth; the sale price is 1.10 to
        // 1.59 times that.
        const double zak = 1 + random.bounded(100000) / 100.0;
        ins.bind(QStringLiteral("idtype"), 1 + random.bounded(200));
        ins.bind(QStringLiteral("catnomer"), QStringLiteral("SN-%1").arg(random.bounded(1000000)));
        ins.bind(QStringLiteral("mark"), QStringLiteral("%1 %2 %3")
                                             .arg(QString::fromUtf8(words[random.bounded(16)]),
                                                  QString::fromUtf8(words[random.bounded(16)]))
                                             .arg(i));
        ins.bind(QStringLiteral("ided"), 1 + random.bounded(5));
        ins.bind(QStringLiteral("price"), zak * (1.1 + random.bounded(50) / 100.0));
        ins.bind(QStringLiteral("zak"), zak);
        ins.bind(QStringLiteral("rest1"), double(random.bounded(100)));
        ins.bind(QStringLiteral("rest2"), double(random.bounded(300)));
        // About one row in ten gets -1, the rest 0; the dataset reads this column as a Boolean
        // field.
        ins.bind(QStringLiteral("chk"), random.bounded(10) == 0 ? -1 : 0);
        ins.execute();
    }
    t.commit();
}

// The limit the dataset stands for: a plain reader of the same query on the same connection (so on
// the same page cache), every row read into typed arrays: a type, eight bytes of value per cell and
// the texts one after another, no object per cell.
struct PlainRows {
    std::vector<unsigned char> types;
    std::vector<qint64> values;
    std::string texts;
};

// Reads every row of the statement into PlainRows and returns the row count; the arrays go out of
// scope at the end, since only the cost of reading them is measured.
size_t direct(sql::Connection& c, const char* text) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), text, -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    PlainRows rows;
    size_t count = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++count;
        for (int col = 0; col < n; ++col) {
            const int type = sqlite3_column_type(st, col);
            rows.types.push_back(static_cast<unsigned char>(type));
            switch (type) {
                case SQLITE_INTEGER:
                    rows.values.push_back(sqlite3_column_int64(st, col));
                    break;
                // A double is kept by its bit pattern so that every cell takes exactly eight bytes
                // in `values`.
                case SQLITE_FLOAT: {
                    const double d = sqlite3_column_double(st, col);
                    qint64 bits;
                    std::memcpy(&bits, &d, sizeof d);
                    rows.values.push_back(bits);
                    break;
                }
                case SQLITE_NULL:
                    rows.values.push_back(0);
                    break;
                // Text and blob cells: the value is the offset of the bytes in `texts`, which are
                // appended with no terminator.
                default:
                    rows.values.push_back(qint64(rows.texts.size()));
                    rows.texts.append(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                      size_t(sqlite3_column_bytes(st, col)));
            }
        }
    }
    sqlite3_finalize(st);
    return count;
}

// Passes at a ratio of three at most and marks anything over 1.5; for example 45 ms against 20 ms
// gives 2.25, which passes but is flagged. A plain-reader time of zero gives a ratio of 0, which
// passes.
bool compare(const QString& what, double datasetMs, double directMs) {
    const double ratio = directMs > 0 ? datasetMs / directMs : 0;
    const bool ok = ratio <= 3.0;
    out << what << ": dataset " << QString::number(datasetMs, 'f', 1) << " ms, plain reader "
        << QString::number(directMs, 'f', 1) << " ms, ratio " << QString::number(ratio, 'f', 2)
        << (ok ? (ratio <= 1.5 ? "" : "  <-- more than 1.5x") : "  <-- more than 3x") << '\n';
    out.flush();
    return ok;
}

int run(int argc, char* argv[]) {
    // Falls back to the offscreen platform when none is set, so the grid can be shown without a
    // display; this has to happen before QApplication picks its platform.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    auto conn = sql::Connection::open(path, sql::Connection::OpenMode::CreateIfMissing);
    QElapsedTimer gen;
    gen.start();
    generateGoods(*conn);
    out << "generated " << kGoods << " articles: " << gen.elapsed() << " ms\n";

    const QString selectAll = QStringLiteral("select * from Goods order by idgoods");
    bool ok = true;

    data::Dataset ds(QStringLiteral("GoodsTable"));
    ds.setConnection(conn);
    // Fields declared before the first open: chk as Boolean and price with a two-decimal display
    // format.
    ds.addField(QStringLiteral("chk"), data::FieldType::Boolean);
    ds.addField(QStringLiteral("price"), data::FieldType::Float).setDisplayFormat(QStringLiteral("0.00"));
    ds.setSql(selectAll);

    const double openDirect = bestOf([&] { direct(*conn, "select * from Goods order by idgoods"); });
    // Closing before each run makes every timed run a full open.
    const double openDataset = bestOf([&] { ds.open(); }, [&] { ds.close(); });
    out << "rows: " << ds.recordCount() << '\n';
    ok &= compare(QStringLiteral("open"), openDataset, openDirect);

    const double sortDirect =
        bestOf([&] { direct(*conn, "select * from Goods order by price, mark, rest1"); });
    // Clearing the sort before each run makes every timed sort start again from id order.
    const double sortDataset =
        bestOf([&] { ds.setSort(QStringLiteral("price,mark,rest1")); }, [&] { ds.setSort(QString()); });
    ok &= compare(QStringLiteral("sort price,mark,rest1"), sortDataset, sortDirect);

    const double sortTextDirect = bestOf([&] { direct(*conn, "select * from Goods order by mark desc"); });
    const double sortTextDataset =
        bestOf([&] { ds.setSort(QStringLiteral("mark DESC")); }, [&] { ds.setSort(QString()); });
    ok &= compare(QStringLiteral("sort mark DESC"), sortTextDataset, sortTextDirect);
    // The filters below run on the unsorted table, as their plain queries do with `order by
    // idgoods`.
    ds.setSort(QString());

    const double filterDirect = bestOf([&] {
        direct(*conn, "select * from Goods where (mark like '%abc %') and (price >= 100) order by idgoods");
    });
    // The dataset's filter spelling (`Like`) next to the engine's `like`; clearing the filter
    // before each run makes each run filter all the rows.
    const double filterDataset =
        bestOf([&] { ds.applyFilter(QStringLiteral("(mark Like '%abc %') and (price >= 100)")); },
               [&] { ds.applyFilter(QString()); });
    out << "filtered rows: " << ds.recordCount() << '\n';
    ok &= compare(QStringLiteral("filter (mark Like '%abc %') and (price >= 100)"), filterDataset,
                  filterDirect);

    const double numDirect = bestOf([&] {
        direct(*conn, "select * from Goods where (price >= 4.995) and (price < 5.005) order by idgoods");
    });
    // The dataset's filter is written with decimal commas, while the plain query gives its bounds
    // as 4.995 and 5.005.
    const double numDataset =
        bestOf([&] { ds.applyFilter(QStringLiteral("(price >= 4,995) and (price < 5,005)")); },
               [&] { ds.applyFilter(QString()); });
    ok &= compare(QStringLiteral("filter (price >= 4,995) and (price < 5,005)"), numDataset, numDirect);
    // The filter is removed so that the grid below starts on all 100 000 rows.
    ds.applyFilter(QString());

    // The grid over all rows: shown, scrolled to the end and back, sorted by a title click.
    data::DataSource source(&ds);
    // The grid figures are printed only; they are not compared and do not change the exit code.
    ui::DataGrid grid;
    grid.setFilterRowVisible(true);
    grid.resize(1000, 700);
    QElapsedTimer t;
    t.start();
    // The time covers attaching the source, showing the grid and handling its pending events,
    // which includes the first paint.
    grid.setDataSource(&source);
    grid.show();
    QApplication::processEvents();
    out << "grid shows " << grid.model()->rowCount() << " rows: " << t.elapsed() << " ms\n";
    t.restart();
    // Moving the dataset's current record to the end and back; each processEvents lets the grid
    // follow before the timer reads.
    ds.last();
    QApplication::processEvents();
    ds.first();
    QApplication::processEvents();
    out << "grid scrolls to the last row and back: " << t.elapsed() << " ms\n";
    t.restart();
    grid.clickTitle(grid.columnOfField(QStringLiteral("mark")));
    QApplication::processEvents();
    out << "grid sorts by a title click: " << t.elapsed() << " ms\n";
    t.restart();
    grid.setFilterText(grid.columnOfField(QStringLiteral("mark")), QStringLiteral("abc"));
    // The typed entry takes effect only on applyFilter; the record count printed after it is that
    // of the filtered rows.
    grid.applyFilter();
    QApplication::processEvents();
    out << "grid filters by a typed entry (" << ds.recordCount() << " rows): " << t.elapsed() << " ms\n";
    out.flush();
    // Fails when any of the five dataset comparisons is more than three times slower than the
    // plain reader.
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Errors of the project's Exception type and standard exceptions are both reported on standard
    // error, and the program then returns 1.
    try {
        return run(argc, argv);
    } catch (const Exception& e) {
        QTextStream(stderr) << "bench_dataset: " << e.message() << '\n';
    } catch (const std::exception& e) {
        QTextStream(stderr) << "bench_dataset: " << e.what() << '\n';
    }
    return 1;
}
