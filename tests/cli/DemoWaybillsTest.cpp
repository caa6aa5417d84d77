/*
 * Tests the demo history generator and the admin tool's demo command. The first test builds two
 * shops from the same builder arguments and fills only one of them with 600 waybills. It then
 * replays every posted Journal line over the untouched shop's stock and requires the result to
 * match the filled shop's stock. It also checks dates, numbering, the mix of kinds and which
 * waybills stay unposted. The second test runs the demo command through AdminTool and reads the
 * counts back from its output and from the file. The third checks that each posting left one
 * RestSuma row whose running value is the previous total plus what the waybill moved at its line
 * prices.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include "cli/AdminTool.h"
#include "cli/DemoShopBuilder.h"
#include "cli/DemoWaybills.h"
#include "db/DatabaseCreator.h"
#include "db/DbFile.h"
#include "db/SchemaUpgrade.h"
#include "fixtures/TempSettings.h"
#include "platform/sql/JetDate.h"
#include "waybills/NakladKinds.h"

using namespace waybills;

namespace {

// Quantities of one article in the two places, rest1 and rest2, as read from Goods.
struct Stock {
    double rest1 = 0, rest2 = 0;
};

// Reads every Goods row into a map keyed by idgoods, visiting all rows because the callback always
// returns true.
QHash<qint64, Stock> stockOf(sql::Connection& c) {
    QHash<qint64, Stock> stock;
    c.forEachRow(QStringLiteral("select idgoods, rest1, rest2 from Goods"), {}, [&](const QVariantList& r) {
        stock[r[0].toLongLong()] = {r[1].toDouble(), r[2].toDouble()};
        return true;
    });
    return stock;
}

// The condition is pasted after where as raw SQL, so it must be a complete boolean expression over
// Naklad.
int count(sql::Connection& c, const QString& where) {
    return c.scalar(QStringLiteral("select count(*) from Naklad where ") + where).toInt();
}

// A history over a shop made with a seed: the same seed without history gives the shop as it was
// before the first waybill, so the stock now must be that stock moved by every posted line.
TEST(DemoWaybills, AYearOfEveryKindPostedConsistentlyWithTheStock) {
    TempSettings settings;
    QTemporaryDir dir;
    // A fixed moment, so the generated dates and the date bounds checked below are the same on
    // every run.
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0));
    // Each shop is made on a fresh file with the same builder arguments, so before.db stays equal
    // to history.db as it was before fill ran.
    auto shop = [&](const QString& name) {
        const QString path = dir.filePath(name);
        db::DatabaseCreator::createNew(path, QStringLiteral(TOVARIX_FILE_VERSION));
        sql::ConnectionPtr c = db::DbFile::open(path);
        cli::DemoShopBuilder(*c, {150, 7}).build();
        return c;
    };
    sql::ConnectionPtr before = shop(QStringLiteral("before.db"));
    sql::ConnectionPtr c = shop(QStringLiteral("history.db"));
    // A fixed seed makes the generated history repeatable.
    QRandomGenerator random(3);
    const cli::DemoWaybills::Summary s = cli::DemoWaybills::fill(*c, 600, random, now);

    EXPECT_EQ(s.waybills, 600);
    EXPECT_EQ(s.lines, c->scalar(QStringLiteral("select count(*) from Journal")).toInt());
    // The history must average more than five lines per waybill.
    EXPECT_GT(s.lines, 600 * 5);
    // openCount gives how many of a given number of waybills the generator leaves unposted.
    EXPECT_EQ(s.open, cli::DemoWaybills::openCount(600));
    EXPECT_EQ(count(*c, QStringLiteral("not done")), s.open);
    // The unposted waybills must be the newest: with 600 waybills and 2 open, both must have
    // idnakl 599 or 600.
    EXPECT_EQ(count(*c, QStringLiteral("not done and idnakl > %1").arg(600 - s.open)), s.open);  // the latest
    EXPECT_EQ(c->scalar(QStringLiteral("select count(distinct idk) from Naklad")).toInt(), 8);
    for (const char* kind :
         {"idk = 2 and komu > 0", "idk = 2 and komu = 0", "idk = 5 and idow = 1", "idk = 5 and idow = 2",
          "idk = 1 and idow = 2", "idk = 6", "idk = 8 and komu > 0"})
        EXPECT_GT(count(*c, QString::fromLatin1(kind)), 0) << kind;
    // At least half of the 600 waybills must have idk = 2.
    EXPECT_GT(count(*c, QStringLiteral("idk = 2")), 300);  // mostly sales

    // Dated over the last twelve months, numbered in date order, posted after being written.
    EXPECT_GE(c->scalar(QStringLiteral("select min(data) from Naklad")).toDouble(),
              sql::toJetDate(now.date().addDays(-365)));
    EXPECT_LE(c->scalar(QStringLiteral("select max(data) from Naklad")).toDouble(), sql::toJetDateTime(now));
    // No waybill may have a higher number but an earlier date, so numbers follow dates.
    EXPECT_EQ(count(*c, QStringLiteral("exists (select 1 from Naklad b where b.idnakl > Naklad.idnakl and "
                                       "b.data < Naklad.data)")),
              0);
    // Lines of posted waybills must carry a saletime between their waybill's date and now.
    EXPECT_EQ(
        c->scalar(QStringLiteral("select count(*) from Journal j inner join Naklad n on j.idnakl = n.idnakl "
                                 "where n.done and (j.saletime < n.data or j.saletime > :now)"),
                  {{QStringLiteral("now"), now}})
            .toInt(),
        0);

    // Starts from the stock of the shop without history and applies each posted line in idoper
    // order.
    QHash<qint64, Stock> expected = stockOf(*before);
    c->forEachRow(
        QStringLiteral("select n.idk, n.idow, j.idgoods, j.amount from Journal j inner join Naklad n "
                       "on j.idnakl = n.idnakl where n.done order by j.idoper"),
        {}, [&](const QVariantList& r) {
            Stock& s = expected[r[2].toLongLong()];
            // idow picks the place: kShop moves rest1 and anything else moves rest2; other is the
            // opposite place and only transfers use it.
            double* place = r[1].toInt() == kShop ? &s.rest1 : &s.rest2;
            double* other = r[1].toInt() == kShop ? &s.rest2 : &s.rest1;
            const double amount = r[3].toDouble();
            // Sales, write-offs and supplier returns take from the place, and a transfer moves the
            // amount to the other place. Every other kind adds. Example: a transfer of 2 with
            // rest2 = 5 and rest1 = 1 gives rest2 = 3 and rest1 = 3.
            switch (r[0].toInt()) {
                case kSale:
                case kWriteOff:
                case kSupplierReturn:
                    *place -= amount;
                    break;
                case kTransfer:
                    *place -= amount;
                    *other += amount;
                    break;
                default:
                    *place += amount;
            }
            return true;
        });
    const QHash<qint64, Stock> now_ = stockOf(*c);
    // Both databases must hold the same number of articles before each one is compared.
    ASSERT_EQ(now_.size(), expected.size());
    for (auto it = now_.begin(); it != now_.end(); ++it) {
        EXPECT_NEAR(it->rest1, expected[it.key()].rest1, 1e-6) << it.key();
        EXPECT_NEAR(it->rest2, expected[it.key()].rest2, 1e-6) << it.key();
        // Stock may not go below zero beyond rounding.
        EXPECT_GT(it->rest1, -1e-6) << it.key();
        EXPECT_GT(it->rest2, -1e-6) << it.key();
    }
}

// Asking for 80 goods and 40 waybills must print 40 with 2 unposted and leave 38 posted in the
// file.
TEST(DemoWaybills, DemoCommandMakesTheNumberAsked) {
    TempSettings settings;
    QTemporaryDir dir;
    QString out, err;
    QTextStream o(&out), e(&err);
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    ASSERT_EQ(cli::AdminTool(o, e).run({QStringLiteral("demo"), file, QStringLiteral("--goods=80"),
                                        QStringLiteral("--waybills=40")}),
              0)
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("накладных: 40 (строк: ")));
    EXPECT_TRUE(out.contains(QStringLiteral("не проведено: 2")));
    sql::ConnectionPtr c = db::DbFile::open(file);
    EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from Naklad where done")).toInt(), 38);
}

}  // namespace

TEST(DemoWaybills, TillRecordsTheStockValueAfterEveryPosting) {
    TempSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.db"));
    db::DatabaseCreator::createNew(path, QStringLiteral(TOVARIX_FILE_VERSION));
    sql::ConnectionPtr c = db::DbFile::open(path);
    cli::DemoShopBuilder(*c, {150, 7}).build();
    // The stock value before the history, at the current prices, seeds the running total below.
    const double start =
        c->scalar(QStringLiteral("select sum((rest1 + rest2) * price) from Goods")).toDouble();
    QRandomGenerator random(5);
    cli::DemoWaybills::fill(*c, 400, random, QDateTime(QDate(2025, 6, 15), QTime(12, 0)));

    // One row per posting, at the waybill's date and its lines' posting time (a waybill without lines
    // has no posting time to meet): the history writes its rows itself, and the database's own
    // recording is back for the shop's next posting.
    EXPECT_EQ(c->scalar(QStringLiteral("select count(*) from RestSuma")).toInt(),
              count(*c, QStringLiteral("done")));
    // After filling, the database's stock value trigger must be in place.
    EXPECT_TRUE(db::SchemaUpgrade::hasStockValueTrigger(*c));
    // Every posted waybill that has lines must have a RestSuma row at its date and at the saletime
    // of one of its lines.
    EXPECT_EQ(c->scalar(QStringLiteral(
                            "select count(*) from RestSuma rs inner join Naklad n on n.idnakl = rs.idnakl "
                            "where n.done and n.data = rs.operdate and exists (select 1 from Journal j "
                            "where j.idnakl = n.idnakl and j.saletime = rs.opertime)"))
                  .toInt(),
              count(*c, QStringLiteral(
                            "done and exists (select 1 from Journal j where j.idnakl = Naklad.idnakl)")));

    // The running value is the last total plus what the waybill moved at its lines' prices; the last
    // total is the stock's value now.
    QHash<qint64, double> moved;
    // Sums the value each posted waybill moved. Transfers move nothing in total, the outgoing
    // kinds subtract amount times price, and every other kind adds it.
    c->forEachRow(
        QStringLiteral("select n.idnakl, n.idk, j.amount * j.price from Journal j inner join Naklad n "
                       "on j.idnakl = n.idnakl where n.done"),
        {}, [&](const QVariantList& r) {
            const int idk = r[1].toInt();
            const double v = r[2].toDouble();
            moved[r[0].toLongLong()] += idk == kTransfer                                               ? 0
                                        : (idk == kSale || idk == kWriteOff || idk == kSupplierReturn) ? -v
                                                                                                       : v;
            return true;
        });
    double total = start;
    int jumps = 0, rows = 0;
    // Walks RestSuma in idrs order. Each instrestsuma must equal the previous restsuma plus the
    // waybill's movement within 0.02, and restsuma becomes the base for the next row. A gap of 100
    // or more between the two columns of one row counts as a jump.
    c->forEachRow(QStringLiteral("select idnakl, instrestsuma, restsuma from RestSuma order by idrs"), {},
                  [&](const QVariantList& r) {
                      EXPECT_NEAR(r[1].toDouble(), total + moved.value(r[0].toLongLong()), 0.02)
                          << r[0].toLongLong();
                      total = r[2].toDouble();
                      if (std::abs(r[1].toDouble() - r[2].toDouble()) >= 100) ++jumps;
                      ++rows;
                      return true;
                  });
    // The last restsuma must equal the stock value now.
    EXPECT_NEAR(total, c->scalar(QStringLiteral("select sum((rest1 + rest2) * price) from Goods")).toDouble(),
                0.05);
    // Now and then a receipt reprices goods in stock: a few jumps, not many.
    EXPECT_GT(jumps, 0);
    // Jumps must stay below one row in five.
    EXPECT_LT(jumps, rows / 5);
}
