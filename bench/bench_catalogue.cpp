// The goods catalogue window over a shop with 100 000 articles in one section: opening the window
// (tree, goods, footer totals, first paint), typing a filter into the filter row, sorting by code.
// Each step should stay under a second.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "QuietShellView.h"
#include "db/DataMod.h"
#include "db/DatabaseCreator.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"
#include "goods/GoodsForm.h"
#include "goods/GoodsGrid.h"
#include "goods/dmGoods.h"
#include "platform/data/Dataset.h"
#include "platform/reportengine/ReportPageView.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportPreview.h"
#include "platform/reportengine/ReportViewer.h"
#include "platform/sql/Connection.h"

namespace {

constexpr int kArticles = 100000;
using M = goods::TGoodsGrid;

void fillShop(sql::Connection& c) {
    c.execute(QStringLiteral("insert into Edizm(ed) values('шт')"));
    c.execute(QStringLiteral("insert into Types(prnt, name) values(0, 'Крепёж')"));
    const QStringList words = {QStringLiteral("Гвоздь"),  QStringLiteral("Шуруп"), QStringLiteral("Болт"),
                               QStringLiteral("Гайка"),   QStringLiteral("Шайба"), QStringLiteral("Дюбель"),
                               QStringLiteral("Саморез"), QStringLiteral("Скоба")};
    sql::Transaction tr(c);
    for (int i = 1; i <= kArticles; ++i) {
        const double zak = 1 + (i % 500) * 0.37;
        c.execute(
            QStringLiteral("insert into Goods(idtype, catnomer, mark, ided, price, zak, rest1, rest2) "
                           "values(1, :c, :m, 1, :p, :z, :r1, :r2)"),
            {{QStringLiteral("c"), QStringLiteral("K-%1").arg(i * 7 % 100000)},
             {QStringLiteral("m"),
              QStringLiteral("%1 %2x%3 арт.%4").arg(words[i % words.size()]).arg(i % 12).arg(i % 90).arg(i)},
             {QStringLiteral("p"), zak * 1.3},
             {QStringLiteral("z"), zak},
             {QStringLiteral("r1"), double(i % 17)},
             {QStringLiteral("r2"), double(i % 5)}});
    }
    tr.commit();
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall time and the process's CPU time of one step: on a busy machine the wall time grows, the CPU
// time tells what the step itself costs.
class Stopwatch {
public:
    Stopwatch() : cpu_(cpuMs()) { wall_.start(); }
    QString text() const {
        return QStringLiteral("%1 ms (CPU %2 ms)").arg(ms(wall_), 0, 'f', 0).arg(cpuMs() - cpu_, 0, 'f', 0);
    }

private:
    QElapsedTimer wall_;
    double cpu_;
};

// Stands for the preview window: opens the preview of the pages as the program does (up to its first
// paint), then writes them as PDF.
class PdfWritingViewer : public reportengine::ReportViewer {
public:
    explicit PdfWritingViewer(QString path) : path_(std::move(path)) {}
    void show(const reportengine::PreparedReport& prepared, const reportengine::PdfExportHandler&) override;
    int pages = 0;
    QString pdfTime;
    QString previewTime;
    int previewPainted = 0;

private:
    QString path_;
};

// Empties the filter cells and applies that, as clearing the cells by hand does.
void clearFilters(goods::TGoodsGrid& grid) {
    grid.clearFilterTexts();
    grid.flushFilter();
}

void PdfWritingViewer::show(const reportengine::PreparedReport& prepared,
                            const reportengine::PdfExportHandler&) {
    pages = prepared.pageCount();
    {
        Stopwatch sw;
        reportengine::ReportPreview preview(prepared, {});
        preview.resize(1400, 900);
        preview.show();
        preview.previewWidget()->viewport()->grab();
        previewTime = sw.text();
        previewPainted = preview.previewWidget()->renderedPages();
    }
    Stopwatch sw;
    reportengine::writePdf(prepared, path_, QStringLiteral("Список товаров"));
    pdfTime = sw.text();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    // The window keeps its layout in the settings: keep them away from the user's own.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());

    const QString path = dir.filePath(QStringLiteral("shop.db"));
    db::DatabaseCreator::createNew(path, QStringLiteral(TOVARIX_FILE_VERSION));
    auto conn = sql::Connection::open(path);
    QElapsedTimer t;
    t.start();
    fillShop(*conn);
    std::printf("shop with %d articles in one section written in %.0f ms\n", kArticles, ms(t));

    // Opening: the window, its start-up (data module, tree, goods of the selected section, totals)
    // and the first paint of the visible rows. The first time the file's pages come from the disk
    // cache; in the program the main data module has read the goods at connect time already, as
    // the second opening here.
    // The main data module the program gives the window, connected to the shop (not timed).
    db::StoredDbPath::write(path);
    QuietShellView shell;
    auto data = std::make_unique<db::TDataMod>(shell);
    if (!data->IsConnected()) {
        std::printf("the main data module did not connect\n");
        return 1;
    }
    goods::TGoodsForm* form = nullptr;
    for (const char* when : {"first, cold", "again"}) {
        delete form;
        Stopwatch sw;
        form = new goods::TGoodsForm(nullptr, *data);
        form->resize(1400, 900);
        form->show();
        form->StartUp();
        app.processEvents();
        std::printf("open catalogue (%s): %s (%d rows, footer count %s)\n", when, qPrintable(sw.text()),
                    form->dmGoods()->mtbGds().recordCount(),
                    qPrintable(form->goodsGrid()->footerText(M::colRecnomer)));
    }
    goods::TGoodsGrid& grid = *form->goodsGrid();
    data::Dataset& table = form->dmGoods()->mtbGds();

    struct Typed {
        int column;
        const char* text;
    };
    const Typed filters[] = {
        {M::colMark, "шуруп"}, {M::colPrice, ">= 100"}, {M::colID, "777"}, {M::colCatnomer, "K-12"}};
    for (const Typed& f : filters) {
        clearFilters(grid);
        app.processEvents();
        Stopwatch sw;
        grid.setFilterEntry(f.column, QString::fromUtf8(f.text));
        app.processEvents();
        std::printf("filter \"%s\": %s (%d rows, footer count %s)\n", f.text, qPrintable(sw.text()),
                    table.recordCount(), qPrintable(grid.footerText(M::colRecnomer)));
    }
    clearFilters(grid);
    app.processEvents();

    // Typing in the name column searches incrementally.
    grid.setCurrentIndex(grid.model()->index(0, M::colMark));
    for (const char* typed : {"Шуруп", "Саморез 6"}) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);  // each search starts afresh
        QApplication::sendEvent(&grid, &escape);
        Stopwatch sw;
        grid.keyboardSearch(QString::fromUtf8(typed));
        app.processEvents();
        std::printf("incremental search \"%s\": %s (row %d: %s)\n", typed, qPrintable(sw.text()),
                    grid.currentIndex().row() + 1, qPrintable(grid.currentIndex().data().toString()));
    }

    {
        Stopwatch sw;
        table.setSort(QStringLiteral("idgoods DESC,"));
        app.processEvents();
        std::printf("sort by code: %s\n", qPrintable(sw.text()));
    }
    // The goods list of the whole section: built and broken into pages (what the preview waits for),
    // then written as PDF.
    {
        auto* viewer = new PdfWritingViewer(dir.filePath(QStringLiteral("list.pdf")));
        auto previous =
            reportengine::ReportViewer::install(std::unique_ptr<reportengine::ReportViewer>(viewer));
        Stopwatch sw;
        form->PrintGoodsList();
        std::printf(
            "goods list: %d pages built, previewed and written as PDF in %s (preview shown in %s, "
            "%d pages painted; PDF alone %s)\n",
            viewer->pages, qPrintable(sw.text()), qPrintable(viewer->previewTime), viewer->previewPainted,
            qPrintable(viewer->pdfTime));
        reportengine::ReportViewer::install(std::move(previous));
    }

    Stopwatch sw;
    delete form;
    std::printf("close: %s\n", qPrintable(sw.text()));
    data.reset();
    db::ReleaseADOConnect();
    return 0;
}
