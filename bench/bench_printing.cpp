// Printed documents on a demo shop: a sale of 1 000 lines written as the waybill with requisites
// (PDF), the internal waybill (PDF) and the sales receipt and customer waybill (.xlsx from the
// templates); a non-cash invoice of 1 000 lines as the invoice and the delivery note (PDF); then
// 1 000 payment orders opened and browsed in the payment orders window's tree.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QTreeWidget>

#include "BenchTiming.h"
#include "QuietShellView.h"
#include "QuietWindows.h"
#include "cli/DemoCommand.h"
#include "db/DataMod.h"
#include "db/DbFile.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"
#include "noncash/NonCashPrinting.h"
#include "payorders/FPlatezhka.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/sql/JetDate.h"
#include "pricing/TFunctions.h"
#include "waybills/NakladPrinting.h"

namespace {

// Makes a 10 000-article demo shop at a path from quiet.filePath, writes into it a 1 000-line
// sale, a 1 000-line non-cash invoice and 1 000 payment orders, and times printing and browsing on
// that data. Each printed document is timed kRuns times through bench::MedianMs with a new
// printing object per run, and page count and file size from the last run follow the figure. The
// payment-order part then drops the benchmark's own connection and opens the database through the
// stored path and a TDataMod. It times opening, stepping through and choosing orders in the
// window, and making one new order.
QTextStream out(stdout);
constexpr int kRuns = 5;

qint64 writeSale(sql::Connection& c, int lines) {
    sql::Transaction t(c);
    c.execute(
        QStringLiteral("insert into Naklad(data, idow, otkogo, komu, idk, done, idprsn) "
                       "values(46000, 1, 1, 0, 2, false, 0)"));
    const qint64 idnakl = c.lastInsertId();
    for (int i = 0; i < lines; ++i)
        c.execute(QStringLiteral("insert into Journal(idnakl, idgoods, amount, price, zak, ided) "
                                 "values(:n, :g, :a, 10.5, 8, 1)"),
                  {{QStringLiteral("n"), idnakl},
                   {QStringLiteral("g"), 1 + i * 7},
                   {QStringLiteral("a"), 1 + i % 5}});
    t.commit();
    return idnakl;
}

// Buyer is the first requisites row with special=3; lines name their goods by text with idgoods 0,
// and the new id is returned narrowed to int.
int writeInvoice(sql::Connection& c, int lines) {
    sql::Transaction t(c);
    const qint64 buyer =
        c.scalar(QStringLiteral("select top 1 idr from Rekvizit where special=3")).toLongLong();
    c.execute(
        QStringLiteral("insert into Accounts(idbuyer, numaccnt, data, done) values(:b, '1000', 46000, 0)"),
        {{QStringLiteral("b"), buyer}});
    const qint64 idaccnt = c.lastInsertId();
    for (int i = 0; i < lines; ++i)
        c.execute(QStringLiteral("insert into AccText(idaccnt, idgoods, mark, edizm, amount, price) "
                                 "values(:a, 0, :m, 1, :n, 10.5)"),
                  {{QStringLiteral("a"), idaccnt},
                   {QStringLiteral("m"), QStringLiteral("Товар номер %1").arg(i + 1)},
                   {QStringLiteral("n"), 1 + i % 5}});
    t.commit();
    return int(idaccnt);
}

// Order i is dated i days after the day three years back, so 1 000 orders span 1 000 days; payee
// cycles over ids 2 to 11 and the sum is 100 + i.
void writeOrders(sql::Connection& c, int count, qint64 payer) {
    sql::Transaction t(c);
    const QDate start = QDate::currentDate().addYears(-3);
    for (int i = 0; i < count; ++i)
        c.execute(
            QStringLiteral(
                "insert into Platezhka (data, otkogo, komu, suma, text) values (:d, :o, :k, :s, 'Оплата')"),
            {{QStringLiteral("d"), sql::toJetDate(start.addDays(i))},
             {QStringLiteral("o"), payer},
             {QStringLiteral("k"), 2 + i % 10},
             {QStringLiteral("s"), 100.0 + i}});
    t.commit();
}

// Prints the median with one decimal and flushes, so each figure appears as soon as it is
// measured.
void figure(const QString& what, double ms) {
    out << what << ": " << QString::number(ms, 'f', 1) << " ms (median of " << kRuns << ")\n";
    out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Offscreen is forced, so the payment orders window can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QuietWindows quiet;
    // Report-engine functions are registered before any report is prepared.
    pricing::TFunctions::RegisterWithReportEngine();
    const QString templates = waybills::TNakladPrinting::DefaultTemplateFolder();

    const QString file = quiet.filePath(QStringLiteral("shop.db"));
    cli::DemoShopBuilder::Options options;
    options.goods = 10000;
    cli::DemoCommand::createDemo(file, options, 0);
    sql::ConnectionPtr c = db::DbFile::open(file);
    const qint64 sale = writeSale(*c, 1000);
    const qint64 firm =
        c->scalar(QStringLiteral("select top 1 idr from Rekvizit where special=1")).toLongLong();
    // Existing orders are removed, so the window below shows only the 1 000 written next, all paid
    // by the firm found above.
    c->execute(QStringLiteral("delete from Platezhka"));
    writeOrders(*c, 1000, firm);
    const QString pdf = quiet.filePath(QStringLiteral("doc.pdf"));
    const QString xlsx = quiet.filePath(QStringLiteral("doc.xlsx"));

    int pages = 0;
    // pages is captured by reference and holds the last run's count when printed.
    figure(QStringLiteral("waybill with requisites, 1 000 lines, prepare + PDF"), bench::MedianMs(kRuns, [&] {
               waybills::TNakladPrinting p(c, templates);
               const reportengine::PreparedReport r = p.RequisitesWaybill(firm, sale);
               pages = r.pageCount();
               reportengine::writePdf(r, pdf, p.Title());
           }));
    out << "  pages: " << pages << ", PDF " << (QFileInfo(pdf).size() >> 10) << " KB\n";
    figure(QStringLiteral("internal waybill, 1 000 lines, prepare + PDF"), bench::MedianMs(kRuns, [&] {
               waybills::TNakladPrinting p(c, templates);
               reportengine::writePdf(p.InternalWaybill(sale), pdf, p.Title());
           }));
    figure(QStringLiteral("sales receipt, 1 000 lines, .xlsx from the template"), bench::MedianMs(kRuns, [&] {
               waybills::TNakladPrinting p(c, templates);
               p.SalesReceipt(firm, sale, waybills::TNakladPrinting::WholeWaybill(sale), xlsx);
           }));
    // Both workbooks go to the same file, so this size is that of the sales receipt.
    out << "  workbook " << (QFileInfo(xlsx).size() >> 10) << " KB\n";
    figure(QStringLiteral("customer waybill, 1 000 lines, .xlsx from the template (scratch table filled)"),
           bench::MedianMs(kRuns, [&] {
               waybills::TNakladPrinting p(c, templates);
               p.CustomerWaybill(firm, sale, waybills::TNakladPrinting::WholeWaybill(sale), xlsx);
           }));

    const int invoice = writeInvoice(*c, 1000);
    // The invoice and the delivery note are prepared from the same invoice with the same timing
    // and reporting.
    for (const auto& entry : {std::pair{QStringLiteral("invoice"), noncash::BznDocument::Invoice},
                              std::pair{QStringLiteral("delivery note"), noncash::BznDocument::Bill}}) {
        const QString& name = entry.first;
        const noncash::BznDocument document = entry.second;
        figure(QStringLiteral("non-cash %1, 1 000 lines, prepare + PDF").arg(name),
               bench::MedianMs(kRuns, [&] {
                   noncash::NonCashPrinting p(c, templates);
                   const reportengine::PreparedReport r = p.Prepare(document, invoice, 0, {});
                   pages = r.pageCount();
                   reportengine::writePdf(r, pdf, p.Title());
               }));
        out << "  pages: " << pages << ", PDF " << (QFileInfo(pdf).size() >> 10) << " KB\n";
    }

    // The benchmark's connection is released and the file path stored before TDataMod opens the
    // database.
    c.reset();
    db::StoredDbPath::write(file);
    QuietShellView view;
    auto data = std::make_unique<db::TDataMod>(view);
    // Without a connection in the data module the benchmark stops with exit code 1.
    if (!data->IsConnected()) {
        out << "the database did not open\n";
        return 1;
    }
    payorders::TFPlatezhka* window = nullptr;
    figure(QStringLiteral("payment orders window opened on 1 000 orders (tree built)"),
           bench::MedianMs(kRuns, [&] {
               // Each run deletes the previous window, none on the first, before building a new
               // one; processEvents lets the showing finish inside the timing, and the last window
               // stays for the steps below.
               delete window;
               window = new payorders::TFPlatezhka(nullptr, *data);
               window->show();
               QApplication::processEvents();
           }));
    QElapsedTimer t;
    t.start();
    int steps = 0;
    // After MoveToEnd, 999 MoveBy(1) calls are timed, and the per-order figure divides the total
    // by those 999 steps.
    window->MoveToEnd(false);
    for (; steps < 999; ++steps) window->MoveBy(1);
    QApplication::processEvents();
    out << "browsing all 1 000 orders with Page Down: " << t.elapsed() << " ms ("
        << QString::number(double(t.nsecsElapsed()) / 1e6 / steps, 'f', 2) << " ms per order)\n";
    QTreeWidget* tree = window->tree();
    t.restart();
    int visited = 0;
    // Only nodes without children are chosen and counted as order nodes; processEvents after the
    // loop lets queued updates run inside the timing.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0) {
            tree->setCurrentItem(*it);
            ++visited;
        }
    QApplication::processEvents();
    out << "choosing every order node in the tree (" << visited << "): " << t.elapsed() << " ms\n";
    t.restart();
    window->NewOrder();
    out << "a new order (stored, tree rebuilt): " << t.elapsed() << " ms\n";
    // The window is deleted before the data module it was built on, and the ADO connection is
    // released last.
    delete window;
    data.reset();
    db::ReleaseADOConnect();
    return 0;
}
