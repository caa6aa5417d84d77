/*
 * Checks GoodsRules, the helper rules for article names, percentages, sections and hiding an
 * article, together with TGoodsTotals over a test database. The pure rules are tried on edge
 * inputs. The hiding rule and the totals run SQL on real rows, so the tests read the database back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "goods/GoodsErrors.h"
#include "goods/GoodsRules.h"

using namespace goods;

TEST(GoodsRules, Procent) {
    // 150 against 100 gives 50, the excess as a percentage of the second value.
    EXPECT_DOUBLE_EQ(*GoodsRules::procent(150.0, 100.0), 50.0);
    // A zero, null or negative base gives no value rather than a number.
    EXPECT_FALSE(GoodsRules::procent(150.0, 0.0).has_value());
    EXPECT_FALSE(GoodsRules::procent(150.0, QVariant()).has_value());
    EXPECT_FALSE(GoodsRules::procent(150.0, -3.0).has_value());
}

TEST(GoodsRules, NameRules) {
    EXPECT_EQ(GoodsRules::capitalizeFirst(QStringLiteral("тест")), QStringLiteral("Тест"));
    // Only the first character is raised, ё included; the rest is left exactly as given.
    EXPECT_EQ(GoodsRules::capitalizeFirst(QStringLiteral("ёлка ЁЛКА")), QStringLiteral("Ёлка ЁЛКА"));
    EXPECT_EQ(GoodsRules::capitalizeFirst(QString()), QString());
    EXPECT_TRUE(GoodsRules::isBlankName(QStringLiteral(" ")));
    EXPECT_TRUE(GoodsRules::isBlankName(QString()));
    EXPECT_FALSE(GoodsRules::isBlankName(QStringLiteral(" a")));
    // Of the values tried, only the positive section id allows insertion; −1 and 0 do not.
    EXPECT_FALSE(GoodsRules::canInsertInto(-1));
    EXPECT_FALSE(GoodsRules::canInsertInto(0));
    EXPECT_TRUE(GoodsRules::canInsertInto(3));
}

TEST(GoodsRules, StockBlocksHidingNegativeStockDoesNot) {
    TestDatabase db;
    const int s = db.addSection(QStringLiteral("Разное"));
    const qint64 negative = db.addArticle(s, QStringLiteral("Минус"), 10, 5, -2, 0);
    const qint64 warehouse = db.addArticle(s, QStringLiteral("Склад"), 10, 5, 0, 0.5);
    const qint64 stale = db.addArticle(s, QStringLiteral("Старый ряд"), 10, 5, 0, 0);

    // A negative stock does not block hiding.
    GoodsRules::hideArticle(db.conn(), negative, -2.0, 0.0);
    EXPECT_TRUE(db.value("Goods", negative, "hidden").toBool());

    // A warehouse stock of 0.5 blocks hiding and leaves the flag unset.
    EXPECT_THROW(GoodsRules::hideArticle(db.conn(), warehouse, 0.0, 0.5), ERestNotZero);
    EXPECT_FALSE(db.value("Goods", warehouse, "hidden").toBool());

    // The row on screen says 0, but a receipt was posted meanwhile.
    db.conn().execute(QStringLiteral("update Goods set rest1=3 where idgoods=:i"),
                      {{QStringLiteral("i"), stale}});
    // The stocks passed in are 0 and 0, yet the 3 now stored in the database blocks hiding. The
    // rule therefore checks the stored stock as well as its arguments.
    EXPECT_THROW(GoodsRules::hideArticle(db.conn(), stale, 0.0, 0.0), ERestNotZero);
    EXPECT_FALSE(db.value("Goods", stale, "hidden").toBool());
}

#include "goods/GoodsSql.h"
#include "goods/GoodsTotals.h"

TEST(GoodsTotals, CountsWhatTheGridCanShow) {
    TestDatabase db;
    const int a = db.addSection(QStringLiteral("A"));
    const int b = db.addSection(QStringLiteral("B"));
    db.addArticle(a, QStringLiteral("abc"), 10, 8, 2, 1);    // A 20, B 16, W 8
    db.addArticle(a, QStringLiteral("xyz"), 5, 4, 1, 0);     // A 5, B 4
    db.addArticle(b, QStringLiteral("abd"), 100, 50, 1, 3);  // A 100, B 50, W 150
    const qint64 gone = db.addArticle(a, QStringLiteral("ab hidden"), 1, 1, 1, 1);
    // Any non-zero hidden value takes the article out of the totals, as the count of 3 shows.
    db.conn().execute(QStringLiteral("update Goods set hidden=-1 where idgoods=:i"),
                      {{QStringLiteral("i"), gone}});

    auto all = TGoodsTotals::compute(db.conn(), QString(), QString());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->count, 3);
    // retail1 = 20 + 5 + 100 = 125 and purchase1 = 16 + 4 + 50 = 70, so the markup is 125 − 70 =
    // 55. purchase2 = 8 + 150 = 158.
    EXPECT_DOUBLE_EQ(all->retail1, 125);
    EXPECT_DOUBLE_EQ(all->purchase1, 70);
    EXPECT_DOUBLE_EQ(all->markup(), 55);
    EXPECT_DOUBLE_EQ(all->purchase2, 158);

    const QString inA =
        GoodsSql::sectionCondition(QString::number(a) + QLatin1Char(','), ViewMode::Catalogue);
    // The name filter and section A together leave only "abc"; the hidden "ab hidden" is excluded.
    // That leaves purchase2 at 2 × ... no, at 8 × 1 = 8.
    auto filtered = TGoodsTotals::compute(db.conn(), QStringLiteral("(mark Like '%ab%')"), inA);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->count, 1);
    EXPECT_DOUBLE_EQ(filtered->purchase2, 8);

    auto price =
        TGoodsTotals::compute(db.conn(), QStringLiteral("(price >= 4,995) and (price < 5,005)"), QString());
    ASSERT_TRUE(price);
    EXPECT_EQ(price->count, 1);

    auto none = TGoodsTotals::compute(db.conn(), QStringLiteral("(mark Like '%нет такого%')"), QString());
    ASSERT_TRUE(none);
    // No match still yields a result, with a count of 0 and zero sums.
    EXPECT_EQ(none->count, 0);
    EXPECT_DOUBLE_EQ(none->retail1, 0);
}
