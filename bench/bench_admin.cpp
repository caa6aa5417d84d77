// The admin tool on a large shop (100 000 articles, 100 000 waybills, about a million lines): each
// command run as a user runs it, a process of its own from start to exit (opening the file, the
// work, the printed output), next to the same work done by the sqlite3 shell on the same file: the
// median wall time of several runs, alternated so both see the same warm file, the peak resident
// memory of the process and the ratio. The shop is made once with `tovarix-admin demo` and kept
// under /tmp (delete it to make it again); the postings run on a copy of it.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

#include "BenchTiming.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/Translator.h"
#include "waybills/JournalSql.h"

extern char** environ;

namespace {

QTextStream out(stdout);

constexpr int kGoods = 100000;
constexpr int kWaybills = 100000;
constexpr int kRuns = 5;
constexpr int kPostedLines = 1000;

const QString kShop =
    QDir::tempPath() + QStringLiteral("/tovarix-bench-admin-%1-%2.db").arg(kGoods).arg(kWaybills);

struct Run {
    double ms = 0;
    double cpuMs = 0;  // processor time of the process, which the other programs on the machine do not change
    double mb = 0;     // peak resident memory of the process
    bool ok = false;
    QString error;
};

const QString kErrors = QDir::tempPath() + QStringLiteral("/tovarix-bench-admin-errors.txt");

// Runs a program to its end with its output thrown away (what it says on standard error is kept
// for a failure).
Run runProcess(const QString& program, const QStringList& args) {
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : args) bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray errors = QFile::encodeName(kErrors);
    posix_spawn_file_actions_addopen(&actions, 2, errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Run r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            r.ms = double(t.nsecsElapsed()) / 1e6;
            r.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            r.mb = double(usage.ru_maxrss) / 1024.0;
            r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (!r.ok) {
        QFile f(kErrors);
        if (f.open(QIODevice::ReadOnly)) r.error = QString::fromUtf8(f.readAll()).left(600);
    }
    QFile::remove(kErrors);
    return r;
}

QString adminTool() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tovarix-admin");
}

QString shell() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// One number the engine gives for a statement on the file.
double number(const QString& file, const char* statement) {
    sqlite3* db = nullptr;
    double v = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, statement, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return v;
}

QString list(const std::vector<double>& v, int decimals) {
    QStringList parts;
    for (double x : v) parts << QString::number(x, 'f', decimals);
    return parts.join(QLatin1Char('/'));
}

// The cases named on the command line (any part of their names), all when none is.
QStringList chosen;

bool isChosen(const QString& what) {
    return chosen.isEmpty() || std::any_of(chosen.cbegin(), chosen.cend(), [&](const QString& c) {
               return what.contains(c, Qt::CaseInsensitive);
           });
}

// The command and the shell alternately, `runs` times each.
void compare(const QString& what, const std::function<QStringList(int)>& command,
             const std::function<QStringList(int)>& byShell, int runs = kRuns) {
    if (!isChosen(what)) return;
    std::vector<double> programMs, programCpu, programMb, shellMs, shellCpu, shellMb;
    for (int i = 0; i < runs; ++i) {
        const Run p = runProcess(adminTool(), command(i));
        const Run s = runProcess(shell(), byShell(i));
        if (!p.ok || !s.ok) {
            out << what << ": " << (p.ok ? "the sqlite3 shell" : "the command")
                << " failed: " << (p.ok ? s.error : p.error) << "\n";
            out.flush();
            return;
        }
        programMs.push_back(p.ms);
        programCpu.push_back(p.cpuMs);
        programMb.push_back(p.mb);
        shellMs.push_back(s.ms);
        shellCpu.push_back(s.cpuMs);
        shellMb.push_back(s.mb);
    }
    const double p = bench::Median(programMs), s = bench::Median(shellMs);
    const double pc = bench::Median(programCpu), sc = bench::Median(shellCpu);
    out << QStringLiteral(
               "%1\n  tovarix-admin %2 ms (processor %3 ms), %4 MB; sqlite3 shell %5 ms (processor %6 ms), "
               "%7 MB\n"
               "  ratio %8 (processor %9)   runs: %10 | %11\n")
               .arg(what)
               .arg(p, 0, 'f', 0)
               .arg(pc, 0, 'f', 0)
               .arg(bench::Median(programMb), 0, 'f', 0)
               .arg(s, 0, 'f', 0)
               .arg(sc, 0, 'f', 0)
               .arg(bench::Median(shellMb), 0, 'f', 0)
               .arg(p / s, 0, 'f', 2)
               .arg(pc / sc, 0, 'f', 2)
               .arg(list(programMs, 0), list(shellMs, 0));
    out.flush();
}

QString dayNumber(const QDate& d) {
    return QString::number(sql::toJetDate(d), 'f', 0);
}

// The journal of a period as the command reads it: the staff names, then the period's waybills (the
// program's statement as the engine runs it, its date literals as the day numbers the program's
// function gives).
QString journalByShell(const DateNode& p) {
    QString text = sql::translate(waybills::journal_sql::Statement(p));
    static const QRegularExpression literal(
        QStringLiteral("jet_datevalue\\('(\\d\\d)\\.(\\d\\d)\\.(\\d{4})'\\)"));
    for (QRegularExpressionMatch m = literal.match(text); m.hasMatch(); m = literal.match(text))
        text.replace(m.capturedStart(), m.capturedLength(),
                     dayNumber(QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())));
    return QStringLiteral("select idprsn, name from Person; ") + text + QLatin1Char(';');
}

// The ten figures of the profit window in SQLite's own SQL, the period's ends as numbers.
QString profitByShell(const QDate& from, const QDate& to) {
    const QString start = dayNumber(from),
                  end = QString::number(sql::toJetDate(to) + 86399.0 / 86400.0, 'f', 8);
    const QString sales = QStringLiteral(
        "select sum(j.amount * %1) from Journal j join Naklad n on j.idnakl = n.idnakl where n.data >= %2 "
        "and "
        "n.data <= %3 and %4 and n.idk = %5 and n.done <> 0;");
    QString text;
    for (const char* amount : {"j.price", "(j.price - j.zak)"})
        for (const auto& [who, kind] : {std::pair{"n.komu = 0", 2}, std::pair{"n.komu > 0", 2},
                                        std::pair{"n.otkogo = 0", 6}, std::pair{"n.otkogo > 0", 6}})
            text += sales.arg(QLatin1String(amount), start, end, QLatin1String(who)).arg(kind);
    text += QStringLiteral("select sum(suma) from Charges where data >= %1 and data <= %2;").arg(start, end);
    text += sales.arg(QStringLiteral("j.price"), start, end, QStringLiteral("1")).arg(7);
    return text;
}

// The movements of the articles over the period: the articles by name, then their posted lines.
QString movementsByShell(const QString& ids, const QDate& from, const QDate& to) {
    return QStringLiteral(
               "select idgoods, idgoods || '   ' || mark from Goods where idgoods in (%1) order by mark; "
               "select n.data, j.saletime, n.idnakl, k.kind, sum(j.amount), j.price, j.frest, j.idgoods, "
               "j.idoper "
               "from Naklad n join Journal j on n.idnakl = j.idnakl join Kind k on n.idk = k.idk "
               "where n.data >= %2 and n.data < %3 and n.done <> 0 and j.idgoods in (%1) "
               "group by n.data, j.saletime, n.idnakl, k.kind, j.price, j.frest, j.idgoods, j.idoper "
               "order by j.idgoods, n.data, j.saletime, n.idnakl;")
        .arg(ids, dayNumber(from), dayNumber(to.addDays(1)));
}

// A sale's posting in one transaction: the stock of every line's article, the lines' stock and
// time, the posted mark (whose trigger writes the stock-sum history).
QString postByShell(qint64 idnakl) {
    return QStringLiteral(
               "begin immediate; "
               "update Goods set rest1 = ifnull(rest1, 0) - ifnull((select sum(amount) from Journal j where "
               "j.idnakl = %1 and j.idgoods = Goods.idgoods), 0) where idgoods in (select idgoods from "
               "Journal "
               "where idnakl = %1); "
               "update Journal set frest = (select rest1 from Goods g where g.idgoods = Journal.idgoods), "
               "saletime = julianday('now', 'localtime') - 2415018.5 where idnakl = %1; "
               "update Naklad set done = -1 where idnakl = %1; commit;")
        .arg(idnakl);
}

// Sales of kPostedLines different articles each, not posted yet, written by the shell; their numbers.
std::vector<qint64> writeSales(const QString& file, int count, double day) {
    QString text = QStringLiteral("begin;");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(
                    "insert into Naklad(data, idow, otkogo, komu, idk, done, idprsn) values(%1, 1, 1, 0, 2, "
                    "0, 0); "
                    "insert into Journal(idnakl, idgoods, amount, price, zak, ided) "
                    "select (select max(idnakl) from Naklad), idgoods, 1 + idgoods % 3, 10, 8, 1 from Goods "
                    "where idgoods % %2 = %3 limit %4;")
                    .arg(day, 0, 'f', 0)
                    .arg(kGoods / kPostedLines)
                    .arg(i)
                    .arg(kPostedLines);
    text += QStringLiteral("commit;");
    if (!runProcess(shell(), {file, text}).ok) return {};
    std::vector<qint64> ids;
    const qint64 last = qint64(number(file, "select max(idnakl) from Naklad"));
    for (qint64 id = last - count + 1; id <= last; ++id) ids.push_back(id);
    return ids;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    chosen = app.arguments().mid(1);
    if (!QFileInfo::exists(adminTool()) || shell().isEmpty()) {
        out << "needs tovarix-admin beside this program and the sqlite3 shell (scripts/install-deps)\n";
        return 1;
    }
    if (!QFileInfo::exists(kShop)) {
        out << "making the shop " << kShop << " (once)...\n";
        out.flush();
        QElapsedTimer t;
        t.start();
        const Run made = runProcess(
            adminTool(), {QStringLiteral("demo"), kShop, QStringLiteral("--goods"), QString::number(kGoods),
                          QStringLiteral("--waybills"), QString::number(kWaybills)});
        if (!made.ok) {
            out << "the demo shop was not made\n";
            QFile::remove(kShop);
            return 1;
        }
        out << "made in " << t.elapsed() / 1000 << " s\n";
    }
    out << "shop: " << kShop << ", " << qint64(number(kShop, "select count(*) from Goods")) << " articles, "
        << qint64(number(kShop, "select count(*) from Naklad")) << " waybills, "
        << qint64(number(kShop, "select count(*) from Journal")) << " lines, "
        << QFileInfo(kShop).size() / (qint64(1024) * 1024) << " MB\n";
    out.flush();

    // The periods: the last full month of the shop's history, and its year.
    const QDate last = sql::jetToDate(number(kShop, "select max(data) from Naklad"));
    const QDate month = QDate(last.year(), last.month(), 1).addMonths(-1);
    const QDate monthEnd(month.year(), month.month(), month.daysInMonth());
    const QDate yearStart(month.year(), 1, 1), yearEnd(month.year(), 12, 31);
    const auto shopArgs = [](const QStringList& more) { return QStringList{kShop} + more; };
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };

    // Warm the file once, as a file in daily use is.
    runProcess(shell(),
               {kShop, QStringLiteral("select count(*) from Journal; select count(*) from Naklad;")});

    compare(
        QStringLiteral("opening alone (sql \"select 1\")"),
        [&](int) { return QStringList{QStringLiteral("sql")} + shopArgs({QStringLiteral("select 1")}); },
        [&](int) { return shopArgs({QStringLiteral("select 1;")}); });
    const DateNode journalMonth{month.year(), month.month()}, journalYear{month.year()};
    compare(
        QStringLiteral("journal of a month"),
        [&](int) {
            return QStringList{QStringLiteral("journal")} +
                   shopArgs({QStringLiteral("--year"), QString::number(month.year()),
                             QStringLiteral("--month"), QString::number(month.month())});
        },
        [&](int) { return shopArgs({journalByShell(journalMonth)}); });
    compare(
        QStringLiteral("journal of a year"),
        [&](int) {
            return QStringList{QStringLiteral("journal")} +
                   shopArgs({QStringLiteral("--year"), QString::number(month.year())});
        },
        [&](int) { return shopArgs({journalByShell(journalYear)}); });

    // The movements of the five articles moved most often, over the year.
    QStringList busiest;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(kShop).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "select idgoods from Journal group by idgoods order by count(*) desc limit 5",
                           -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) busiest << QString::number(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    const QString ids = busiest.join(QLatin1Char(','));
    compare(
        QStringLiteral("movements of 5 articles over a year"),
        [&](int) {
            return QStringList{QStringLiteral("movements")} +
                   shopArgs({QStringLiteral("--goods"), ids, QStringLiteral("--from"), date(yearStart),
                             QStringLiteral("--to"), date(yearEnd)});
        },
        [&](int) { return shopArgs({movementsByShell(ids, yearStart, yearEnd)}); });

    compare(
        QStringLiteral("profit of a month"),
        [&](int) {
            return QStringList{QStringLiteral("profit")} +
                   shopArgs({QStringLiteral("--from"), date(month), QStringLiteral("--to"), date(monthEnd)});
        },
        [&](int) { return shopArgs({profitByShell(month, monthEnd)}); });
    compare(
        QStringLiteral("profit of a year"),
        [&](int) {
            return QStringList{QStringLiteral("profit")} +
                   shopArgs(
                       {QStringLiteral("--from"), date(yearStart), QStringLiteral("--to"), date(yearEnd)});
        },
        [&](int) { return shopArgs({profitByShell(yearStart, yearEnd)}); });

    // Posting on a copy: sales of a thousand lines, alternately by the command and by the shell.
    if (!isChosen(QStringLiteral("post of a sale of 1 000 lines"))) return 0;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("shop.db"));
    if (!QFile::copy(kShop, copy)) {
        out << "cannot copy the shop\n";
        return 1;
    }
    const std::vector<qint64> sales = writeSales(copy, 2 * kRuns, sql::toJetDate(last));
    if (int(sales.size()) != 2 * kRuns) {
        out << "the sales to post were not written\n";
        return 1;
    }
    compare(
        QStringLiteral("post of a sale of 1 000 lines"),
        [&](int i) {
            return QStringList{QStringLiteral("post"), copy, QString::number(sales[2 * size_t(i)])};
        },
        [&](int i) {
            return QStringList{copy, postByShell(sales[2 * size_t(i) + 1])};
        });
    const qint64 posted = qint64(number(copy,
                                        "select count(*) from Naklad where done <> 0 and idnakl >= (select "
                                        "max(idnakl) - 9 from Naklad)"));
    out << "posted: " << posted << " of " << 2 * kRuns << " sales\n";
    return 0;
}
