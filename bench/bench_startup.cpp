// Start-up of the program on large shops: the time to a connected main window, then to the open
// catalogue, with the process's peak resident memory and what it holds per article at each point.
// Each figure is the median of separate runs of this program on the same file (a fresh process
// each time, as a user starting the program); the shops are made once with `tovarix-admin demo`
// and kept under /tmp (TOVARIX_BENCH_SHOPS names another folder).
//
//   bench_startup                      every shop below, three runs each
//   bench_startup --shop FILE --goods N [--catalogue]   one run (what the others start)

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "QuietWindows.h"
#include "app/MainForm.h"
#include "app/WireModules.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"
#include "shared/shell/ActionRegistry.h"

namespace {

// Resident memory now, in bytes.
double residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

double peakBytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) * 1024.0;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Processor time of the whole process (every thread): on a busy machine the wall time grows with
// the queue, this tells what the work itself costs.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One run: prints "startup_ms cpu_ms peak_mb held_bytes_per_article" and, with the catalogue, the same
// four figures for opening it.
int runOnce(const QString& shop, int goods, bool catalogue) {
    QuietWindows quiet;
    db::StoredDbPath::write(shop);
    app::WireModules(shell::TActionRegistry::instance());
    const double before = residentBytes();
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    int rc = 0;
    {
        app::TMainForm form;
        form.show();
        form.StartTimerTick();
        QApplication::processEvents();
        if (!form.dataModule() || !form.dataModule()->IsConnected()) {
            std::printf("not connected\n");
            return 1;
        }
        const double startup = ms(t);
        const double held = residentBytes() - before;
        std::printf("%.1f %.1f %.1f %.0f", startup, cpuMs() - cpu0, peakBytes() / 1e6, held / goods);
        if (catalogue) {
            QElapsedTimer c;
            c.start();
            const double cpu1 = cpuMs();
            form.openWorkingWindow(QStringLiteral("OpenGoodsAction"));
            QApplication::processEvents();
            if (!form.workingWindow(QStringLiteral("OpenGoodsAction"))) rc = 1;
            std::printf(" %.1f %.1f %.1f %.0f", ms(c), cpuMs() - cpu1, peakBytes() / 1e6,
                        (residentBytes() - before) / goods);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    db::ReleaseADOConnect();
    return rc;
}

struct Shop {
    int goods;
    int waybills;
    const char* what;
};

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QStringList args = QApplication::arguments();
    const int shopArg = int(args.indexOf(QStringLiteral("--shop")));
    if (shopArg > 0 && shopArg + 1 < args.size()) {
        const int goodsArg = int(args.indexOf(QStringLiteral("--goods")));
        const int goods = goodsArg > 0 && goodsArg + 1 < args.size() ? args[goodsArg + 1].toInt() : 1;
        return runOnce(args[shopArg + 1], std::max(goods, 1), args.contains(QStringLiteral("--catalogue")));
    }

    const QString folder = qEnvironmentVariable("TOVARIX_BENCH_SHOPS", QStringLiteral("/tmp"));
    const QString admin =
        QFileInfo(QApplication::applicationDirPath() + QStringLiteral("/tovarix-admin")).filePath();
    const Shop shops[] = {{10000, 1000, "10 000 articles, 10 000 lines"},
                          {100000, 0, "100 000 articles, no history"},
                          {100000, 100000, "100 000 articles, 1 000 000 lines"},
                          {1000000, 0, "1 000 000 articles, no history"}};
    const int runs = 3;
    std::printf("%-34s %26s %26s %9s %9s\n", "shop", "start-up: wall/CPU, peak",
                "+ catalogue: wall/CPU, peak", "B/art.", "B/art.+c");
    for (const Shop& s : shops) {
        const QString file =
            QDir(folder).filePath(QStringLiteral("tovarix-bench-shop-%1-%2.db").arg(s.goods).arg(s.waybills));
        if (!QFileInfo::exists(file)) {
            QElapsedTimer t;
            t.start();
            const int made = QProcess::execute(
                admin, {QStringLiteral("demo"), file, QStringLiteral("--goods"), QString::number(s.goods),
                        QStringLiteral("--waybills"), QString::number(s.waybills)});
            if (made != 0) {
                std::printf("%-36s could not be made (%s)\n", s.what, qPrintable(file));
                continue;
            }
            std::printf("(%s made in %.0f s)\n", qPrintable(file), ms(t) / 1000);
        }
        QList<double> start, startCpu, peak, held, cat, catCpu, catPeak, catHeld;
        for (int i = 0; i < runs * 2; ++i) {
            const bool withCatalogue = i % 2 == 1;
            QProcess p;
            QStringList a{QStringLiteral("--shop"), file, QStringLiteral("--goods"),
                          QString::number(s.goods)};
            if (withCatalogue) a << QStringLiteral("--catalogue");
            p.start(QApplication::applicationFilePath(), a);
            p.waitForFinished(-1);
            const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
            if (p.exitCode() != 0 || f.size() < 4) {
                std::printf("%-36s run failed: %s\n", s.what, p.readAllStandardError().constData());
                break;
            }
            if (!withCatalogue) {
                start << f[0].toDouble();
                startCpu << f[1].toDouble();
                peak << f[2].toDouble();
                held << f[3].toDouble();
            } else if (f.size() >= 8) {
                cat << f[4].toDouble();
                catCpu << f[5].toDouble();
                catPeak << f[6].toDouble();
                catHeld << f[7].toDouble();
            }
        }
        std::printf("%-34s %7.0f/%5.0f ms %5.0f MB %7.0f/%5.0f ms %5.0f MB %9.0f %9.0f\n", s.what,
                    median(start), median(startCpu), median(peak), median(cat), median(catCpu),
                    median(catPeak), median(held), median(catHeld));
        std::fflush(stdout);
    }
    return 0;
}
