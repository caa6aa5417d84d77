// The journal of waybills on a large shop (100 000 waybills, about a million lines): opening the
// window (the date tree and the latest day's list), choosing a month, choosing a year and one tick
// of the five-second auto-refresh on a month, each beside the same statements run directly on the
// SQLite handle (the translated text stepped through the sqlite3 API, every column read). The shop
// is built once with the demo builder and kept in /tmp between runs. Runs offscreen with its own
// temporary settings.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "QuietShellView.h"
#include "QuietWindows.h"
#include "cli/DemoCommand.h"
#include "db/DataMod.h"
#include "db/IADOConnect.h"
#include "db/StoredDbPath.h"
#include "platform/sql/Translator.h"
#include "waybills/FJournal.h"
#include "waybills/JournalSql.h"
#include "waybills/JournalTree.h"

namespace {

QTextStream out(stdout);

const QString kShopFile = QStringLiteral("/tmp/tovarix-bench-journal.db");
constexpr int kWaybills = 100000;
constexpr int kRuns = 5;

double median(const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    return bench::MedianMs(kRuns, work, prepare);
}

// Steps the translated statement on the handle and reads every column of every row; the rows. Each
// text is translated once, outside the figures (the program's translator keeps its translations too).
int runDirect(sqlite3* db, const QString& jetSql) {
    static QHash<QString, QByteArray> translated;
    if (!translated.contains(jetSql)) translated.insert(jetSql, sql::translate(jetSql).toUtf8());
    const QByteArray text = translated.value(jetSql);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        out << "cannot prepare: " << sqlite3_errmsg(db) << "\n";
        return -1;
    }
    int rows = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                sqlite3_column_text(st, c);
            else
                sqlite3_column_double(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void line(const QString& what, double program, double direct, int rows) {
    out << what << " (" << rows << " rows): " << QString::number(program, 'f', 1) << " ms; SQLite directly "
        << QString::number(direct, 'f', 1) << " ms; ratio " << QString::number(program / direct, 'f', 1)
        << "\n";
    out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QuietWindows quiet;

    if (!QFile::exists(kShopFile)) {
        out << "building the shop of " << kWaybills << " waybills in " << kShopFile << " (once)...\n";
        out.flush();
        QElapsedTimer t;
        t.start();
        cli::DemoShopBuilder::Options options;
        options.goods = 3000;
        cli::DemoCommand::createDemo(kShopFile, options, kWaybills);
        out << "built in " << t.elapsed() / 1000 << " s\n";
    }
    db::StoredDbPath::write(kShopFile);

    QuietShellView view;
    auto data = std::make_unique<db::TDataMod>(view);
    if (!data->IsConnected()) {
        out << "the database did not open\n";
        return 1;
    }
    sql::ConnectionPtr conn = data->MakConn();
    sqlite3* handle = conn->handle();
    out << "waybills: " << conn->scalar(QStringLiteral("select count(*) from Naklad")).toLongLong()
        << ", lines: " << conn->scalar(QStringLiteral("select count(*) from Journal")).toLongLong() << "\n";

    // Opening: the tree from its three lists, then the latest day's list.
    waybills::TFJournal* journal = nullptr;
    const double opening = median(
        [&] {
            journal = new waybills::TFJournal(nullptr, *data);
            journal->show();
            QApplication::processEvents();
        },
        [&] {
            delete journal;
            journal = nullptr;
        });
    const DateNode latest = journal->tree()->SelectedPeriod();
    int rows = 0;
    const double openingDirect = median([&] {
        runDirect(handle, waybills::journal_sql::YearsStatement());
        runDirect(handle, waybills::journal_sql::MonthsStatement());
        runDirect(handle, waybills::journal_sql::DaysStatement());
        rows = runDirect(handle, waybills::journal_sql::Statement(latest));
    });
    line(QStringLiteral("opening the journal (tree + latest day)"), opening, openingDirect, rows);

    // A whole month (the latest one is still running) and its year.
    const QDate before = QDate(latest.year, latest.month, 1).addMonths(-1);
    const DateNode month{before.year(), before.month()};
    const DateNode year{before.year()};
    // Choosing a node: the list of its period read again, after looking for new days.
    const auto choose = [&](const DateNode& p) {
        return median(
            [&] {
                journal->tree()->SelectPeriod(p);
                QApplication::processEvents();
            },
            [&] {
                journal->tree()->SelectPeriod(latest);
                QApplication::processEvents();
            });
    };
    const auto direct = [&](const DateNode& p) {
        return median([&] {
            runDirect(handle, waybills::journal_sql::DayNumbersStatement());
            rows = runDirect(handle, waybills::journal_sql::Statement(p));
        });
    };
    const double monthProgram = choose(month);
    const double monthDirect = direct(month);
    line(QStringLiteral("choosing a month"), monthProgram, monthDirect, rows);
    const double yearProgram = choose(year);
    const double yearDirect = direct(year);
    line(QStringLiteral("choosing a year"), yearProgram, yearDirect, rows);

    journal->tree()->SelectPeriod(month);
    QApplication::processEvents();
    const double tick = median([&] {
        QMetaObject::invokeMethod(journal->refreshTimer(), "timeout");
        QApplication::processEvents();
    });
    const double tickDirect =
        median([&] { rows = runDirect(handle, waybills::journal_sql::Statement(month)); });
    line(QStringLiteral("one auto-refresh tick of a month"), tick, tickDirect, rows);
    out << "  share of the five-second interval: " << QString::number(tick / 50.0, 'f', 2) << " %\n";

    const double days = median([&] { journal->tree()->AddMissingNodes(*conn); });
    const double daysDirect =
        median([&] { rows = runDirect(handle, waybills::journal_sql::DayNumbersStatement()); });
    line(QStringLiteral("looking for new days"), days, daysDirect, rows);

    delete journal;
    data.reset();
    db::ReleaseADOConnect();
    return 0;
}
