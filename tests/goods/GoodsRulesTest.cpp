#include <gtest/gtest.h>

#include "GoodsTestDb.h"
#include "goods/GoodsErrors.h"
#include "goods/GoodsRules.h"

using namespace goods;

TEST(GoodsRules, Procent) {
    EXPECT_DOUBLE_EQ(*GoodsRules::procent(150.0, 100.0), 50.0);
    EXPECT_FALSE(GoodsRules::procent(150.0, 0.0).has_value());
    EXPECT_FALSE(GoodsRules::procent(150.0, QVariant()).has_value());
    EXPECT_FALSE(GoodsRules::procent(150.0, -3.0).has_value());
}

TEST(GoodsRules, NameRules) {
    EXPECT_EQ(GoodsRules::capitalizeFirst(QStringLiteral("тест")), QStringLiteral("Тест"));
    EXPECT_EQ(GoodsRules::capitalizeFirst(QStringLiteral("ёлка ЁЛКА")), QStringLiteral("Ёлка ЁЛКА"));
    EXPECT_EQ(GoodsRules::capitalizeFirst(QString()), QString());
    EXPECT_TRUE(GoodsRules::isBlankName(QStringLiteral(" ")));
    EXPECT_TRUE(GoodsRules::isBlankName(QString()));
    EXPECT_FALSE(GoodsRules::isBlankName(QStringLiteral(" a")));
    EXPECT_FALSE(GoodsRules::canInsertInto(-1));
    EXPECT_FALSE(GoodsRules::canInsertInto(0));
    EXPECT_TRUE(GoodsRules::canInsertInto(3));
}

TEST(GoodsRules, StockBlocksHidingNegativeStockDoesNot) {
    GoodsTestDb db;
    const int s = db.addSection(QStringLiteral("Разное"));
    const qint64 negative = db.addArticle(s, QStringLiteral("Минус"), 10, 5, -2, 0);
    const qint64 warehouse = db.addArticle(s, QStringLiteral("Склад"), 10, 5, 0, 0.5);
    const qint64 stale = db.addArticle(s, QStringLiteral("Старый ряд"), 10, 5, 0, 0);

    GoodsRules::hideArticle(db.conn(), negative, -2.0, 0.0);
    EXPECT_TRUE(db.isHidden(negative));

    EXPECT_THROW(GoodsRules::hideArticle(db.conn(), warehouse, 0.0, 0.5), ERestNotZero);
    EXPECT_FALSE(db.isHidden(warehouse));

    // The row on screen says 0, but a receipt was posted meanwhile.
    db.conn().execute(QStringLiteral("update Goods set rest1=3 where idgoods=:i"), {{QStringLiteral("i"), stale}});
    EXPECT_THROW(GoodsRules::hideArticle(db.conn(), stale, 0.0, 0.0), ERestNotZero);
    EXPECT_FALSE(db.isHidden(stale));
}
