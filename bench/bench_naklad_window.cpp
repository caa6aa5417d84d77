// The waybill window on a large shop (100 000 articles): opening the window on a sale of 1 000 lines,
// and pouring every section of the catalogue (all 100 000 articles) into a stocktaking. Runs offscreen
// with its own temporary settings; the questions of the window are answered by their default button.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <memory>

#include "QuietShellView.h"
#include "QuietWindows.h"
#include "cli/DemoCommand.h"
#include "db/DataMod.h"
#include "db/DbFile.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"
#include "waybills/NakladForm.h"
#include "waybills/NakladKinds.h"

namespace {

QTextStream out(stdout);

// Writes one waybill with lines Journal lines in one transaction and returns its id from
// lastInsertId. Article ids run 1, 98, 195 and so on, so 1 000 lines reach 96 904 and stay
// distinct and within 100 000 articles.
qint64 writeSale(sql::Connection& c, int lines) {
    sql::Transaction t(c);
    c.execute(
        QStringLiteral("insert into Naklad(data, idow, otkogo, komu, idk, done, idprsn) "
                       "values(46000, 1, 1, 0, 2, false, 0)"));
    const qint64 idnakl = c.lastInsertId();
    for (int i = 0; i < lines; ++i)
        c.execute(QStringLiteral("insert into Journal(idnakl, idgoods, amount, price, zak, ided) "
                                 "values(:n, :g, 1, 10, 8, 1)"),
                  {{QStringLiteral("n"), idnakl}, {QStringLiteral("g"), 1 + i * 97}});
    t.commit();
    return idnakl;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QuietWindows quiet;

    const QString file = quiet.filePath(QStringLiteral("shop.db"));
    cli::DemoShopBuilder::Options options;
    options.goods = 100000;
    cli::DemoCommand::createDemo(file, options, 0);
    // The connection here is a temporary and is released at the end of this statement, before the
    // data module connects.
    const qint64 sale = writeSale(*db::DbFile::open(file), 1000);
    // The path is stored before the data module is made, because the module is checked for a
    // connection right after.
    db::StoredDbPath::write(file);

    QuietShellView view;
    auto data = std::make_unique<db::TDataMod>(view);
    if (!data->IsConnected()) {
        out << "the database did not open\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    // The figure runs from creating the form through FindNaklad to processing queued events, so it
    // includes work the window leaves to the event loop.
    auto* form = new waybills::TNakladForm(nullptr, *data);
    form->show();
    form->FindNaklad(int(sale));
    QApplication::processEvents();
    out << "opening the window on a sale of 1 000 lines: " << timer.elapsed() << " ms\n";

    timer.restart();
    waybills::TNakladForm::CreateNaklad(*data, waybills::kStocktaking);
    QApplication::processEvents();
    out << "a new stocktaking: " << timer.elapsed() << " ms\n";

    QList<int> sections;
    sql::ConnectionPtr c = data->MakConn();
    // Every Types row with prnt = 0 goes into the list handed to AddSections.
    for (const QVariantList& row : c->select(QStringLiteral("select idtype from Types where prnt = 0")).rows)
        sections << row.value(0).toInt();
    timer.restart();
    form->AddSections(sections);
    QApplication::processEvents();
    // The newest waybill is taken to be the stocktaking. Its lines are counted before the elapsed
    // time is read, so the count query is inside the figure.
    const qint64 poured = c->scalar(QStringLiteral("select count(*) from Journal where idnakl = "
                                                   "(select max(idnakl) from Naklad)"))
                              .toLongLong();
    out << "pouring every section into the stocktaking (" << poured << " lines): " << timer.elapsed()
        << " ms\n";
    out.flush();

    // The form is deleted before the data module it was given, and the shared connection is
    // released last.
    delete form;
    data.reset();
    db::ReleaseADOConnect();
    return 0;
}
