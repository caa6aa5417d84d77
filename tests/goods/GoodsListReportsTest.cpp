#include <gtest/gtest.h>

#include "GoodsTestDb.h"
#include "goods/GoodsListReports.h"
#include "goods/GoodsSql.h"
#include "goods/TdmGoods.h"
#include "platform/data/Dataset.h"

using namespace goods;

namespace {
struct Shelf {
    GoodsTestDb db;
    int section = db.addSection(QStringLiteral("Посуда"));
    qint64 cup = db.addArticle(section, QStringLiteral("Чашка"), 120, 80, 2.5, 0);
    qint64 pan = db.addArticle(section, QStringLiteral("Кастрюля"), 990.5, 700, 3, 1);
    qint64 fork = db.addArticle(section, QStringLiteral("Вилка"), 35, 20, 0, 12);
    TdmGoods dm{nullptr, db.connPtr()};
    Shelf() {
        dm.openGoods(GoodsSql::selectForCondition(
            GoodsSql::sectionCondition(QString::number(section) + QLatin1Char(','), ViewMode::Catalogue)));
    }
    int rowOf(qint64 id) {
        data::Dataset& t = dm.mtbGds();
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.valueAt(r, t.field(QStringLiteral("idgoods")).index()).toLongLong() == id) return r;
        return -1;
    }
};
}  // namespace

TEST(GoodsListReports, SelectedStocktakingListIsNumberedInSelectionOrder) {
    Shelf s;
    const std::vector<int> selected = {s.rowOf(s.pan), s.rowOf(s.fork), s.rowOf(s.cup)};
    const TGoodsListReport r = TGoodsListReport::stocktaking(s.dm.mtbGds(), &selected, QStringLiteral("''Посуда''  "));
    EXPECT_EQ(r.title, QStringLiteral("Переучет в разделе ''Посуда''  "));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0], QStringList({QStringLiteral("1"), QString::number(s.pan),
                                      QStringLiteral("Кастрюля"), QStringLiteral("шт"), QStringLiteral("990,50"),
                                      QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(r.rows[1][0], QStringLiteral("2"));
    EXPECT_EQ(r.rows[1][2], QStringLiteral("Вилка"));
    EXPECT_EQ(r.rows[2][0], QStringLiteral("3"));
    EXPECT_EQ(r.rows[2][5], QStringLiteral("2,5"));

    const std::vector<int> none;
    EXPECT_TRUE(TGoodsListReport::stocktaking(s.dm.mtbGds(), &none, QString()).rows.empty());
}

TEST(GoodsListReports, GoodsListShowsTheCodeAsNumberInTableOrder) {
    Shelf s;
    const TGoodsListReport r = TGoodsListReport::goodsList(s.dm.mtbGds(), QStringLiteral("''Посуда''  "));
    EXPECT_EQ(r.title, QStringLiteral("Список товаров  ''Посуда''  "));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][1], QString::number(s.fork));  // names in order: Вилка, Кастрюля, Чашка
    EXPECT_EQ(r.rows[2][0], QStringLiteral("3"));
}
