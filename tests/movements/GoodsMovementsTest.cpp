/*
 * Tests the goods movements model on the shop fixture: the default period, how added article ids
 * become the master list, how the detail follows the current master row and reloads when a date
 * changes, which id texts are refused, and the printed report. Articles are added as
 * comma-separated id text; the master lists them, and the detail lists the posted waybill lines of
 * the current article within the period.
 */
#include <gtest/gtest.h>

#include "MovementsFixture.h"
#include "fixtures/CapturedReports.h"
#include "fixtures/CaseName.h"
#include "movements/GoodsMovements.h"
#include "platform/data/Field.h"

using movements::EGoodsMovementsError;
using movements::TGoodsMovements;

namespace {

// Reads one field of every row as numbers, in the dataset's order.
QList<qint64> column(data::Dataset& ds, const QString& field) {
    QList<qint64> values;
    const int index = ds.field(field).index();
    for (int r = 0; r < ds.recordCount(); ++r) values << ds.valueAt(r, index).toLongLong();
    return values;
}

class GoodsMovements : public ::testing::Test {
protected:
    MovementsShop shop;
    // Built after shop, so the database already exists; today is fixed at 15.03.2009 so that the
    // period is known.
    TGoodsMovements m{shop.db.connPtr(), &MovementsShop::today};
};

}  // namespace

TEST_F(GoodsMovements, PeriodTakesWholeDaysAndPostedWaybillsOnly) {
    // The default period runs 60 days back from today: 17 days left in January, 28 in February and
    // 15 in March.
    EXPECT_EQ(m.DateFrom(), QDate(2009, 1, 14));
    EXPECT_EQ(m.DateTo(), QDate(2009, 3, 15));
    m.AddArticles(shop.ids({shop.hammer}));
    // Lines come in waybill date order, so the January receipt 806 comes before the March sale
    // 803.
    data::Dataset& d = m.Detail();
    // 23:59 of the last day and 00:00 of the first are in; the next day's first minute, the minute
    // before the start and the unposted waybill are not.
    EXPECT_EQ(column(d, QStringLiteral("idoper")), (QList<qint64>{806, 803}));
    ASSERT_TRUE(d.locate(QStringLiteral("idoper"), 803));
    // The date column joins the waybill date and the sale time with five blanks.
    EXPECT_EQ(d.value(QStringLiteral("data")).toString(),
              QStringLiteral("15.03.2009 23:59:00     15.03.2009 23:59:30"));
    EXPECT_EQ(d.value(QStringLiteral("idnakl")).toInt(), 57);
    EXPECT_EQ(d.value(QStringLiteral("kind")).toString(), QStringLiteral("Продажа"));
    EXPECT_EQ(d.field(QStringLiteral("frest")).displayText(), QStringLiteral("5"));
    // Prices show with two decimals and a decimal comma.
    EXPECT_EQ(d.field(QStringLiteral("price")).displayText(), QStringLiteral("10,00"));

    // A later end takes the next day in; each setter reloads.
    m.SetDateTo(QDate(2009, 3, 16));
    EXPECT_EQ(column(d, QStringLiteral("idoper")), (QList<qint64>{806, 803, 804}));
    m.SetDateFrom(QDate(2009, 1, 13));
    // Moving the start to 13 January brings in 808, from 23:59 that day, and lists it first.
    EXPECT_EQ(column(d, QStringLiteral("idoper")), (QList<qint64>{808, 806, 803, 804}));
}

TEST_F(GoodsMovements, ArticlesAreASetAndTheDetailFollowsTheMaster) {
    int added = 0, cleared = 0;
    // added counts every AddArticles call, including one that repeats a known article next to a
    // new one.
    m.OnArticlesAdded = [&] { ++added; };
    m.OnGoodsCleared = [&] { ++cleared; };
    m.AddArticles(shop.ids({shop.hammer}));
    // The hammer is added twice but listed once.
    m.AddArticles(shop.ids({shop.hammer, shop.nails}));
    EXPECT_EQ(added, 2);
    data::Dataset& master = m.Master();
    // Ordered by name: "id   name".
    ASSERT_EQ(master.recordCount(), 2);
    EXPECT_EQ(master.value(QStringLiteral("mark")).toString(),
              QString::number(shop.nails) + QStringLiteral("   Гвозди"));
    EXPECT_EQ(column(m.Detail(), QStringLiteral("idoper")), QList<qint64>{807});
    master.next();
    // After next, the detail follows to the hammer's lines.
    EXPECT_EQ(column(m.Detail(), QStringLiteral("idoper")), (QList<qint64>{806, 803}));

    m.ClearGoods();
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(master.isEmpty());
    EXPECT_TRUE(m.Detail().isEmpty());
    // An empty id list is written as "0".
    EXPECT_EQ(m.IdList(), QStringLiteral("0"));
}

struct IdTextCase {
    const char* name;
    QString text;
    bool accepted;
    QString idList;  // after the text was added to an empty list
};

class GoodsMovementsIdTexts : public ::testing::TestWithParam<IdTextCase> {};

// Each text is added to a fresh, empty model.
TEST_P(GoodsMovementsIdTexts, OnlyArticleNumbersReachTheStatements) {
    const IdTextCase& c = GetParam();
    MovementsShop shop;
    TGoodsMovements m(shop.db.connPtr(), &MovementsShop::today);
    if (c.accepted) {
        m.AddArticles(c.text);
        EXPECT_EQ(m.IdList(), c.idList);
    } else {
        // A refused text throws and leaves the model as it was: id list "0", and the master closed
        // or empty.
        EXPECT_THROW(m.AddArticles(c.text), EGoodsMovementsError);
        EXPECT_EQ(m.IdList(), QStringLiteral("0"));
        EXPECT_FALSE(m.Master().isActive() && !m.Master().isEmpty());
    }
}

// Accepted texts end as comma-terminated lists of digits: quotes, empty items and blanks around
// ids are dropped. Parentheses, a semicolon, a minus sign, a blank between digits and letters are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, GoodsMovementsIdTexts,
    ::testing::Values(
        IdTextCase{"as the catalogue delivers", QStringLiteral("1,2,"), true, QStringLiteral("1,2,")},
        IdTextCase{"quotes and double commas", QStringLiteral("\"1\",,2"), true, QStringLiteral("1,2,")},
        IdTextCase{"empty", QString(), true, QStringLiteral("0")},
        IdTextCase{"condition", QStringLiteral("1) or (1=1"), false, {}},
        IdTextCase{"second statement", QStringLiteral("1); delete * from Goods; --"), false, {}},
        IdTextCase{"negative", QStringLiteral("-1,"), false, {}},
        IdTextCase{"blanks around", QStringLiteral(" 1, 2,"), true, QStringLiteral("1,2,")},
        IdTextCase{"blank inside", QStringLiteral("1 2,"), false, {}},
        IdTextCase{"letters", QStringLiteral("abc,"), false, {}}),
    CaseName());

TEST_F(GoodsMovements, ReportPrintsEveryArticleWithItsOwnLines) {
    CapturedReports captured;
    m.AddArticles(shop.ids({shop.hammer, shop.nails}));
    m.PreviewMovements(m.ReportTitle());
    ASSERT_EQ(captured.shown().size(), 1u);
    const QStringList page = captured.last().pages.at(0);
    // Returns the line index of a text and records a failure when the text is missing, so the
    // order checks below still run.
    const auto at = [&](const QString& t) {
        const int i = page.indexOf(t);
        EXPECT_GE(i, 0) << t.toStdString();
        return i;
    };
    EXPECT_GE(at(QStringLiteral("Движение товаров с 14.01.2009 по 15.03.2009")), 0);
    const QString nails = QString::number(shop.nails) + QStringLiteral("   Гвозди");
    const QString hammer = QString::number(shop.hammer) + QStringLiteral("   Молоток");
    // Гвозди with its receipt line, then Молоток with its receipt and the sale of waybill 57.
    EXPECT_LT(at(nails), at(QStringLiteral("100")));
    EXPECT_LT(at(QStringLiteral("100")), at(hammer));
    EXPECT_LT(at(hammer), at(QStringLiteral("57")));
    // One balance line for each article.
    EXPECT_EQ(page.count(QStringLiteral("остаток")), 2);
    // The hammer's receipt price 9.5 appears exactly once, padded to eight characters with four
    // leading blanks.
    EXPECT_EQ(page.count(QStringLiteral("    9,50")), 1)
        << page.join(QLatin1Char('|')).toStdString();  // "%8.2f"
    // The window's detail still shows the current article only.
    EXPECT_EQ(m.Detail().recordCount(), 1);
}
