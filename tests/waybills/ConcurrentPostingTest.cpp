#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "fixtures/TempSettings.h"
#include "fixtures/WaybillTestDb.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPosting.h"

using namespace waybills;

namespace {

// Posting holds the database's write lock from its first statement to the commit, the time the
// user takes to answer "Сохранить изменения? " included. Another copy of the program writing to
// the same file meanwhile waits a bounded time and then learns that the database is busy.
class ConcurrentPosting : public ::testing::Test {
protected:
    ConcurrentPosting() {
        tea = db.addArticle(QStringLiteral("Чай"), 10, 0, 100, 70);
        sale = db.addNaklad(kSale, kShop, kShop, 0);
        db.addLine(sale, tea, 3);
    }
    class Answers : public TUnattendedPosting {
    public:
        std::function<void()> whileWaiting;
        bool ConfirmSave() override {
            if (whileWaiting) whileWaiting();
            return true;
        }
    };

    TempSettings settings;
    WaybillTestDb db;
    qint64 tea = 0, sale = 0;
    Answers answers;
};

TEST_F(ConcurrentPosting, WriterWaitsBoundedThenHearsTheDatabaseIsBusyAndWritesNothing) {
    sql::ConnectionPtr other = sql::Connection::open(db.path());
    EXPECT_EQ(other->busyTimeout(), 5000);  // the program's wait
    other->setBusyTimeout(300);
    QString message;
    qint64 waited = -1;
    bool wrote = false;
    answers.whileWaiting = [&] {
        QElapsedTimer timer;
        timer.start();
        try {
            other->execute(QStringLiteral("update Goods set price = 99 where idgoods=:i"),
                           {{QStringLiteral("i"), tea}});
            wrote = true;
        } catch (const sql::EDatabaseBusy& e) {
            message = e.message();
        }
        waited = timer.elapsed();
    };
    ASSERT_EQ(TNakladPosting(db.conn(), answers).Post(sale).outcome, TNakladPosting::Outcome::Posted);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(message, sql::EDatabaseBusy::busyMessage());
    EXPECT_TRUE(message.contains(QStringLiteral("База данных занята")));
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 3000);
    EXPECT_FALSE(other->inTransaction());
    EXPECT_EQ(
        other
            ->scalar(QStringLiteral("select price from Goods where idgoods=:i"), {{QStringLiteral("i"), tea}})
            .toDouble(),
        100);
    EXPECT_EQ(
        other
            ->scalar(QStringLiteral("select rest1 from Goods where idgoods=:i"), {{QStringLiteral("i"), tea}})
            .toDouble(),
        7);
    // Once the posting is committed the same write goes through.
    EXPECT_EQ(other->execute(QStringLiteral("update Goods set price = 99 where idgoods=:i"),
                             {{QStringLiteral("i"), tea}}),
              1);
}

TEST_F(ConcurrentPosting, PostingThatFindsTheDatabaseBusySaysSoEvenForASale) {
    sql::ConnectionPtr other = sql::Connection::open(db.path());
    other->begin();  // another program in the middle of a write
    db.conn().setBusyTimeout(200);
    const QStringList before = db.snapshot();
    const TNakladPosting::Result r = TNakladPosting(db.conn(), answers).Post(sale);
    other->rollback();
    EXPECT_EQ(r.outcome, TNakladPosting::Outcome::Failed);
    EXPECT_EQ(r.message, TNakladPosting::ErrorText(sql::EDatabaseBusy::busyMessage()));
    EXPECT_EQ(db.snapshot(), before);
    EXPECT_FALSE(db.isDone(sale));
}

TEST_F(ConcurrentPosting, WriterWaitingForThePostingProceedsOnceItIsCommitted) {
    // The writer's wait is watched through the engine's busy handler: the posting answers the second
    // question only once the writer is known to be waiting for the lock.
    std::atomic<int> waits{0};
    std::atomic<bool> wrote{false};
    const QString path = db.path();
    const qint64 article = tea;
    std::thread writer;
    answers.whileWaiting = [&] {
        writer = std::thread([&waits, &wrote, path, article] {
            sql::ConnectionPtr other = sql::Connection::open(path);
            sqlite3_busy_handler(
                other->handle(),
                [](void* counter, int tries) {
                    ++*static_cast<std::atomic<int>*>(counter);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return tries < 5000 ? 1 : 0;
                },
                &waits);
            try {
                wrote = other->execute(QStringLiteral("update Goods set price = 99 where idgoods=:i"),
                                       {{QStringLiteral("i"), article}}) == 1;
            } catch (const std::exception&) {
            }
        });
        QElapsedTimer timer;
        timer.start();
        while (waits == 0 && timer.elapsed() < 10000) std::this_thread::yield();
    };
    ASSERT_EQ(TNakladPosting(db.conn(), answers).Post(sale).outcome, TNakladPosting::Outcome::Posted);
    writer.join();
    EXPECT_GT(waits, 0);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(db.goodsValue(tea, QStringLiteral("price")).toDouble(), 99);
    EXPECT_EQ(db.goodsValue(tea, QStringLiteral("rest1")).toDouble(), 7);
}

}  // namespace
