/*
 * Runs the admin tool as a child process that posts waybill 1 of a prepared file, and kills it at
 * random moments. Each file is then read back to check the posting is all or nothing. A first,
 * uninterrupted run measures how long the posting takes once it holds the write lock. Eight runs
 * then kill the child within 110% of that time. copy() gives each run a fresh copy of the prepared
 * file. start() launches the tool with its own data and config directories, and read() gathers the
 * state the runs are compared on.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "db/DbFile.h"
#include "fixtures/WaybillTestDb.h"
#include "waybills/NakladKinds.h"

using namespace waybills;

namespace {

// Posting is one transaction: a posting process killed at any moment leaves the file with the whole
// posting or none of it. The admin tool posts a large sale and is killed while it holds the write
// lock, at a different moment each time.
class InterruptedPosting : public ::testing::Test {
protected:
    // With 4000 articles and 40000 lines, each article appears on 10 lines. This makes the posting
    // long enough to be killed part way through.
    static constexpr int kArticles = 4000;
    static constexpr int kLines = 40000;

    struct State {
        bool done = false;
        QList<double> stock;  // rest1 of every article
        int linesWithStock = 0;
        int linesWithTime = 0;
        QString integrity;
    };

    static State read(const QString& path) {
        sql::ConnectionPtr c = db::DbFile::open(path);
        State s;
        // The integrity check returns the text "ok" when the file is intact.
        s.integrity = c->scalar(QStringLiteral("pragma integrity_check")).toString();
        // Waybill 1 is the only waybill, the one being posted.
        s.done = c->scalar(QStringLiteral("select done from Naklad where idnakl = 1")).toInt() != 0;
        // Stock is read in idgoods order, so two lists compare article by article.
        c->forEachRow(QStringLiteral("select rest1 from Goods order by idgoods"), {},
                      [&](const QVariantList& r) {
                          s.stock << r[0].toDouble();
                          return true;
                      });
        // These counts show how many lines the posting has touched: the posting fills frest and
        // saletime on its lines.
        s.linesWithStock =
            c->scalar(QStringLiteral("select count(*) from Journal where frest is not null")).toInt();
        s.linesWithTime =
            c->scalar(QStringLiteral("select count(*) from Journal where saletime is not null")).toInt();
        return s;
    }

    // Copies the prepared file; the source is closed, so the copy is complete.
    QString copy(const QString& name) {
        const QString path = work.filePath(name);
        // QFile::copy does not overwrite an existing file, so any old copy is removed first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source.path(), path));
        return path;
    }

    QProcess* start(const QString& path) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the child's settings and data into the work directory, away from the user's own.
        env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/tovarix-admin"),
                 {QStringLiteral("post"), path, QStringLiteral("1")});
        EXPECT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        return p;
    }

    // Waits until the process holds the write lock (or has ended); true when it holds it.
    static bool waitForLock(QProcess& p, const QString& path) {
        // The probe's busy timeout is 0, so begin() throws EDatabaseBusy at once while the child
        // holds the lock. Without that error, the probe's own transaction is rolled back and the
        // lock is tried again every 0.5 ms, for at most 20 seconds.
        sql::ConnectionPtr probe = db::DbFile::open(path);
        probe->setBusyTimeout(0);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (p.state() == QProcess::NotRunning) return false;
            try {
                probe->begin();
                probe->rollback();
            } catch (const sql::EDatabaseBusy&) {
                return true;
            }
            QThread::usleep(500);
        }
        return false;
    }

    void SetUp() override {
        sql::Connection& c = source.conn();
        // All 44000 inserts run in one transaction, so they commit once.
        c.begin();
        for (int i = 0; i < kArticles; ++i) source.addArticle(QStringLiteral("Товар %1").arg(i), 1000);
        source.addNaklad(kSale, kShop, kShop, 0);
        for (int i = 0; i < kLines; ++i) source.addLine(1, 1 + i % kArticles, 1 + i % 3);
        c.commit();
        before = read(source.path());
        // Closing the source lets copy() take the complete file.
        source.close();
    }

    QTemporaryDir work;
    WaybillTestDb source;
    State before;
};

TEST_F(InterruptedPosting, LeavesTheWholePostingOrNoneOfIt) {
    // The posting's own time, from taking the lock to the end of the process, sets the range of the
    // moments to kill at.
    const QString reference = copy(QStringLiteral("reference.db"));
    std::unique_ptr<QProcess> p(start(reference));
    ASSERT_TRUE(waitForLock(*p, reference));
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(p->waitForFinished(60000));
    // The floor of 20 ms keeps the range of kill moments from collapsing. For example, 20 ms gives
    // 20 * 11 / 10 + 1 = 23, so the sleep falls between 0 and 22 ms.
    const qint64 postingMs = std::max<qint64>(held.elapsed(), 20);
    ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    const State after = read(reference);
    ASSERT_TRUE(after.done);
    ASSERT_NE(after.stock, before.stock);
    ASSERT_EQ(after.linesWithStock, kLines);

    // The fixed seed gives the same sequence of sleeps from run to run for the same posting time.
    QRandomGenerator random(12);
    int killedHoldingTheLock = 0, none = 0, whole = 0;
    for (int run = 0; run < 8; ++run) {
        const QString path = copy(QStringLiteral("run%1.db").arg(run));
        std::unique_ptr<QProcess> child(start(path));
        const bool locked = waitForLock(*child, path);
        QThread::msleep(random.bounded(quint32(postingMs * 11 / 10) + 1));
        // Counts the kills that hit a child still running after it took the lock. The check below
        // needs at least one, so the test truly interrupted a posting.
        if (locked && child->state() == QProcess::Running) ++killedHoldingTheLock;
        child->kill();
        child->waitForFinished(10000);

        const State s = read(path);
        EXPECT_EQ(s.integrity, QStringLiteral("ok")) << run;
        // Whether waybill 1 is marked done decides which state is expected: the stock of the full
        // posting or the untouched original.
        if (s.done) {
            ++whole;
            EXPECT_EQ(s.stock, after.stock) << run;
            EXPECT_EQ(s.linesWithStock, kLines) << run;
            EXPECT_EQ(s.linesWithTime, kLines) << run;
        } else {
            ++none;
            EXPECT_EQ(s.stock, before.stock) << run;
            EXPECT_EQ(s.linesWithStock, 0) << run;
            EXPECT_EQ(s.linesWithTime, 0) << run;
        }
    }
    EXPECT_GT(killedHoldingTheLock, 0);
    // The counts go into gtest's report as test properties.
    RecordProperty("killed_holding_the_lock", killedHoldingTheLock);
    RecordProperty("whole", whole);
    RecordProperty("none", none);
}

}  // namespace
