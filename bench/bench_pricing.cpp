// Prices and purchasing on a shop of 100 000 articles in 40 sections of 5 subsections each, with a
// month of posted sales: a price change of 10 000 selected articles next to the same reads and
// updates written by hand as one SQLite transaction, the order for 4 weeks, the export table of
// every section (catalogue and order view), and 10 000 price tags laid out and written to a PDF.

#include <sqlite3.h>

#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "BenchTiming.h"
#include "db/DatabaseCreator.h"
#include "platform/sql/Connection.h"
#include "pricing/CennicRep.h"
#include "pricing/ExportReports.h"
#include "pricing/OrderPlan.h"
#include "pricing/PriceChange.h"
#include "pricing/TagSources.h"

namespace {

// Fills a new shop database in a temporary directory, then times pricing work on it in sequence:
// the price change of kSelected articles against handWritten, the order computation, the export
// table in both views, the price list and the price tags. The steps share one connection and build
// on each other: the price change raises prices and marks articles, the order computation feeds
// the count of articles with a need, and the export table feeds the price list. Most steps run
// three times through bench::MedianMs; the report and tag steps are timed once with QElapsedTimer,
// layout and PDF apart.
constexpr int kArticles = 100000;
constexpr int kSelected = 10000;

// Everything is inserted in one transaction, so the 100 000 articles and 12 000 sale lines commit
// once.
void fillShop(sql::Connection& c) {
    sql::Transaction tr(c);
    c.execute(QStringLiteral("insert into Edizm(ed) values('шт')"));
    c.execute(
        QStringLiteral("insert into Rekvizit(nik, tel, adr, special) values('ИП Ромашка', '55-12-12', "
                       "'ул. Ленина, 1', 1)"));
    // Holds every section id, top-level and subsection alike, so articles land in both: 40 tops
    // plus 200 subsections give 240 entries.
    QList<int> leaves;
    for (int s = 1; s <= 40; ++s) {
        c.execute(QStringLiteral("insert into Types(prnt, name) values(0, :n)"),
                  {{QStringLiteral("n"), QStringLiteral("Раздел %1").arg(s)}});
        const int top = int(c.lastInsertId());
        leaves << top;
        for (int k = 1; k <= 5; ++k) {
            c.execute(QStringLiteral("insert into Types(prnt, name) values(:p, :n)"),
                      {{QStringLiteral("p"), top},
                       {QStringLiteral("n"), QStringLiteral("Подраздел %1.%2").arg(s).arg(k)}});
            leaves << int(c.lastInsertId());
        }
    }
    // Article i goes to leaves[i % 240]; cost is 1 + (i % 500) * 0.37 and price 1.3 times that, so
    // article 10 costs 4.7 and sells at 6.11, and its rests are 3 and 1.
    for (int i = 1; i <= kArticles; ++i) {
        const double zak = 1 + (i % 500) * 0.37;
        c.execute(QStringLiteral("insert into Goods(idtype, catnomer, mark, ided, price, zak, rest1, rest2) "
                                 "values(:t, :c, :m, 1, :p, :z, :r1, :r2)"),
                  {{QStringLiteral("t"), leaves[i % leaves.size()]},
                   {QStringLiteral("c"), QStringLiteral("K-%1").arg(i)},
                   {QStringLiteral("m"), QStringLiteral("Товар %1 арт.%2").arg(i % 977).arg(i)},
                   {QStringLiteral("p"), zak * 1.3},
                   {QStringLiteral("z"), zak},
                   {QStringLiteral("r1"), double(i % 7)},
                   {QStringLiteral("r2"), double(i % 3)}});
    }
    // A month of posted sales: 1200 waybills of 10 lines.
    const double now = c.scalar(QStringLiteral("select servertime from SrvrTime")).toDouble();
    // Dates lie n % 28 whole days plus 0.3 before the server time, so every sale falls in the last
    // four weeks; done -1 marks them posted.
    for (int n = 0; n < 1200; ++n) {
        c.execute(QStringLiteral(
                      "insert into Naklad(data, idow, otkogo, komu, idk, done) values(:d, 1, 1, 0, 2, -1)"),
                  {{QStringLiteral("d"), now - (n % 28) - 0.3}});
        const qint64 idnakl = c.lastInsertId();
        for (int l = 0; l < 10; ++l)
            c.execute(
                QStringLiteral("insert into Journal(idgoods, amount, price, idnakl) values(:g, :a, 10, :n)"),
                {{QStringLiteral("g"), 1 + (n * 37 + l * 1009) % kArticles},
                 {QStringLiteral("a"), 1 + (n + l) % 4},
                 {QStringLiteral("n"), idnakl}});
    }
    tr.commit();
}

// The same reads and updates written by hand on the raw handle in one transaction.
void handWritten(sqlite3* db, const QList<qint64>& ids, double percent) {
    // BEGIN IMMEDIATE takes the write lock before the first read, so reads and updates of all ids
    // commit together.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* sel = nullptr;
    sqlite3_stmt* upd = nullptr;
    // Both statements are prepared once and reset per id; zak and mark are selected, but only the
    // price feeds the new value.
    sqlite3_prepare_v2(db, "select price, zak, mark from Goods where idgoods=?1", -1, &sel, nullptr);
    sqlite3_prepare_v2(db, "update Goods set price=?1, chk=-1 where idgoods=?2", -1, &upd, nullptr);
    for (qint64 id : ids) {
        sqlite3_bind_int64(sel, 1, id);
        // An id with no article is skipped; otherwise the new price is RoundPrice(price * (percent
        // / 100 + 1)), so at 5 percent a price of 6.11 becomes RoundPrice(6.4155), and chk is set
        // to -1.
        if (sqlite3_step(sel) == SQLITE_ROW) {
            const double v = pricing::RoundPrice(sqlite3_column_double(sel, 0) * (percent / 100 + 1));
            sqlite3_bind_double(upd, 1, v);
            sqlite3_bind_int64(upd, 2, id);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        // Reset after every id, found or not, so the select can be rebound.
        sqlite3_reset(sel);
    }
    sqlite3_finalize(sel);
    sqlite3_finalize(upd);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen platform unless one is already chosen, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application rather than a core one, since laying out text for the reports needs it.
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    // Settings are kept as ini files under the temporary directory, so TCennicSettings::load below
    // reads from there and not from the user's own settings.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    const QString path = dir.filePath(QStringLiteral("shop.db"));
    db::DatabaseCreator::createNew(path, QStringLiteral(TOVARIX_FILE_VERSION));
    auto conn = sql::Connection::open(path);
    fillShop(*conn);
    std::printf("shop: %d articles in 240 sections, 12 000 sale lines of the last 4 weeks\n", kArticles);

    QList<qint64> ids;
    // 9973 shares no factor with 100 000, so i * 9973 % 100 000 differs for every i below 100 000
    // and the 10 000 ids are distinct; i = 1 selects article 9974.
    for (int i = 0; i < kSelected; ++i) ids << 1 + (qint64(i) * 9973) % kArticles;
    // The callback always returns true; each of the three runs raises the same prices by 5 percent
    // again, and the hand-written runs raise them further, so prices compound across runs.
    const double program = bench::MedianMs(3, [&] {
        pricing::TPriceChange::apply(*conn, ids, pricing::PriceKind::Price, 5, true,
                                     [](int, int) { return true; });
    });
    const double raw = bench::MedianMs(3, [&] { handWritten(conn->handle(), ids, 5); });
    std::printf(
        "price change of %d selected articles: %.0f ms; hand-written SQLite transaction: %.0f ms; ratio "
        "%.2f\n",
        kSelected, program, raw, program / raw);

    const double order = bench::MedianMs(3, [&] { pricing::TOrderPlan::ComputeOrder(*conn, 4); });
    // Articles whose sold is above zero after ComputeOrder are reported as the articles with a
    // need.
    const int toOrder = conn->scalar(QStringLiteral("select count(*) from Goods where sold > 0")).toInt();
    std::printf("order for 4 weeks: %.0f ms (%d articles with a need)\n", order, toOrder);

    const double fillCatalogue =
        bench::MedianMs(3, [&] { pricing::TOrderPlan::FillExportTable(*conn, {-1}, false); });
    // Counted after the last of the three fills, so this is the row count of one fill in the
    // catalogue view.
    const int rowsCatalogue = conn->scalar(QStringLiteral("select count(*) from ZakazExlExport")).toInt();
    const double fillOrder =
        bench::MedianMs(3, [&] { pricing::TOrderPlan::FillExportTable(*conn, {-1}, true); });
    const int rowsOrder = conn->scalar(QStringLiteral("select count(*) from ZakazExlExport")).toInt();
    std::printf(
        "export table of every section: catalogue view %.0f ms (%d rows), order view %.0f ms (%d rows)\n",
        fillCatalogue, rowsCatalogue, fillOrder, rowsOrder);

    // Refills the table in the catalogue view, replacing the order-view rows left by the fill
    // above, before the price list is built.
    pricing::TOrderPlan::FillExportTable(*conn, {-1}, false);
    QElapsedTimer t;
    t.start();
    // The constructor does the layout, so this interval holds the layout alone and writePdf is
    // timed next.
    pricing::TExportReport list(conn, pricing::TExportReport::Kind::PriceList,
                                pricing::TOrderPlan::OwnFirmLine(*conn));
    const double listLayout = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    list.writePdf(dir.filePath(QStringLiteral("pricelist.pdf")));
    std::printf("price list of %d rows: laid out on %d pages in %.0f ms, PDF in %.0f ms\n", list.rowCount(),
                list.prepared().pageCount(), listLayout, double(t.nsecsElapsed()) / 1e6);

    // The price change left chk=-1 on its 10 000 ids, so chk is cleared everywhere first and then
    // set on articles 1 to 10 000 only.
    conn->execute(QStringLiteral("update Goods set chk=0"));
    conn->execute(QStringLiteral("update Goods set chk=-1 where idgoods <= 10000"));
    t.restart();
    // Reading the marked articles, laying out the tags and writing the PDF are timed separately.
    const std::vector<pricing::TagRow> rows = pricing::TTagSources::marked(*conn, 1);
    const double read = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    pricing::TCennicRep rep(rows, pricing::TCennicSettings::load(),
                            pricing::TagFooter(QStringLiteral("ИП Ромашка"), QDate::currentDate()));
    const double layout = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    rep.writePdf(dir.filePath(QStringLiteral("tags.pdf")));
    std::printf("%zu price tags: read %.0f ms, laid out on %d pages in %.0f ms, PDF in %.0f ms\n",
                rows.size(), read, rep.prepared().pageCount(), layout, double(t.nsecsElapsed()) / 1e6);
    return 0;
}
