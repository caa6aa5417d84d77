/*
 * Checks the factory functions that build goods and unit data objects on the program's shared
 * connection. SetUp adds two units and points the shared connection at the test database. Each
 * test opens the returned object's dataset and reads its rows. The last test breaks the database
 * or the connection and expects each factory to raise its own error type.
 */
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "goods/GoodsDataObjects.h"
#include "goods/GoodsErrors.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

using namespace goods;

namespace {

// The data objects read the program's shared connection; here it is the test database.
class GoodsDataObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.addUnit(QStringLiteral("шт"));
        db.addUnit(QStringLiteral("кг"));
        // Units are added before the connection is shared. TearDown clears the source again so
        // that no later test reaches this database.
        SetSharedConnectionSource([c = db.connPtr()] { return c; });
    }
    void TearDown() override { SetSharedConnectionSource(nullptr); }
    TestDatabase db;
};

}  // namespace

TEST_F(GoodsDataObjectsTest, GoodsListHasHiddenArticlesAndCodesWithoutBlank) {
    const int s = db.addSection(QStringLiteral("Мыло"));
    db.addArticle(s, QStringLiteral("Мыло детское"));
    const qint64 hidden = db.addArticle(s, QStringLiteral("Абрикосовое мыло"));
    db.conn().execute(QStringLiteral("update Goods set hidden=true where idgoods=:i"),
                      {{QStringLiteral("i"), hidden}});

    const IDataPtr goods = NewGoodsDS();
    // The goods object must answer as IGoods but not as IEdizm, so the casts tell the object kinds
    // apart.
    EXPECT_TRUE(std::dynamic_pointer_cast<IGoods>(goods));
    EXPECT_FALSE(std::dynamic_pointer_cast<IEdizm>(goods));
    data::Dataset& ds = *goods->GetDataSet();
    ds.open();
    // The hidden article is still among the rows, so the goods dataset does not filter on hidden.
    ASSERT_EQ(ds.recordCount(), 2);
    // The ID field holds the article's id as text, and the first record is the hidden article.
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asString(), QString::number(hidden));

    const QStringList& names = GoodsNameList();
    EXPECT_EQ(names, QStringList({QStringLiteral("Абрикосовое мыло"), QStringLiteral("Мыло детское")}));
    // One shared list, refilled at every call.
    db.addArticle(s, QStringLiteral("Яблоко"));
    // The function returns a reference to one list. A later call refills that same object, so a
    // reference kept earlier sees the third name.
    EXPECT_EQ(&GoodsNameList(), &names);
    EXPECT_EQ(names.size(), 3);
}

TEST_F(GoodsDataObjectsTest, UnitObjects) {
    const qint64 id = db.addArticle(db.addSection(QStringLiteral("Мыло")), QStringLiteral("Мыло"));
    const IDataPtr units = NewEdizmDS();
    EXPECT_TRUE(std::dynamic_pointer_cast<IEdizm>(units));
    data::Dataset& u = *units->GetDataSet();
    u.open();
    ASSERT_EQ(u.recordCount(), 1);
    // The one article's unit row carries its idgoods and the unit text "шт".
    EXPECT_EQ(u.field(QStringLiteral("idgoods")).asInteger(), id);
    EXPECT_EQ(u.field(QStringLiteral("ed")).asString(), QStringLiteral("шт"));

    const IDataPtr small = NewEdizmSmallDS();
    EXPECT_TRUE(std::dynamic_pointer_cast<IEdizmSmall>(small));
    data::Dataset& s = *small->GetDataSet();
    s.open();
    EXPECT_EQ(s.field(QStringLiteral("ed")).asString(), QStringLiteral("кг"));  // units in name order
}

TEST_F(GoodsDataObjectsTest, FailuresRaiseTheirOwnErrors) {
    // Once the Goods table is gone, building the name list raises EGoodsItemsErr.
    db.conn().execute(QStringLiteral("drop table Goods"));
    EXPECT_THROW(GoodsNameList(), EGoodsItemsErr);

    // An empty connection pointer makes every factory fail. Each one raises its own error class,
    // and the small-unit error carries this fixed message.
    SetSharedConnectionSource([] { return sql::ConnectionPtr(); });
    try {
        NewEdizmSmallDS();
        FAIL() << "no error without a connection";
    } catch (const EEdizmSmallDSErr& e) {
        EXPECT_STREQ(e.what(), "Ошибка создания интерфейса");
    }
    EXPECT_THROW(NewGoodsDS(), EGoodsDSErr);
    EXPECT_THROW(NewEdizmDS(), EEdizmDSErr);
}
