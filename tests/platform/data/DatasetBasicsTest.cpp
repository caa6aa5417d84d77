/*
 * Exercises a Dataset opened on the GoodsDb fixture connection: cursor movement, bounds,
 * bookmarks, locate with and without options, the error for an unknown field, and the Inactive
 * state after close. The second test declares idgoods as key and where-field before setSql, so
 * post can build the UPDATE from it and write the new price back to Goods.
 */
#include <gtest/gtest.h>

#include "fixtures/GoodsDb.h"
#include "platform/data/Dataset.h"

using namespace data;

class DatasetBasics : public GoodsDb {};

TEST_F(DatasetBasics, OpensAndWalksRowsWithCursor) {
    Dataset ds(QStringLiteral("qryGoods"));
    ds.setConnection(conn);
    ds.setSql(QStringLiteral("select * from Goods order by idgoods"));
    ds.open();
    ASSERT_TRUE(ds.isActive());
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_TRUE(ds.bof());
    QStringList marks;
    // recNo is one-based. After walking past the last of six rows it stays at 6, and prior gives
    // 5.
    for (ds.first(); !ds.eof(); ds.next()) marks << ds.field(QStringLiteral("mark")).asString();
    EXPECT_EQ(marks.size(), 6);
    EXPECT_EQ(marks.first(), QStringLiteral("Молоток"));
    EXPECT_EQ(ds.recNo(), 6);
    ds.prior();
    EXPECT_EQ(ds.recNo(), 5);
    // Moving back 10 from row 5 stops at the first row after only 4 moves, so the return value is
    // -4 and bof is set.
    EXPECT_EQ(ds.moveBy(-10), -4);
    EXPECT_TRUE(ds.bof());
    const Bookmark b = ds.bookmark();
    ds.last();
    ds.gotoBookmark(b);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(ds.locate(QStringLiteral("mark"), QStringLiteral("отвер"), CaseInsensitive | PartialKey));
    EXPECT_EQ(ds.field(QStringLiteral("idgoods")).asInteger(), 3);
    // Without CaseInsensitive and PartialKey the lowercase prefix matches no row, and the failed
    // locate leaves the cursor on idgoods 3.
    EXPECT_FALSE(ds.locate(QStringLiteral("mark"), QStringLiteral("отвер")));
    EXPECT_EQ(ds.field(QStringLiteral("idgoods")).asInteger(), 3);
    EXPECT_THROW(ds.field(QStringLiteral("nosuch")), EDatasetError);
    ds.close();
    EXPECT_EQ(ds.state(), DatasetState::Inactive);
    EXPECT_TRUE(ds.field(QStringLiteral("mark")).isNull());
}

TEST_F(DatasetBasics, EditPostWritesBackThroughGeneratedUpdate) {
    Dataset ds;
    ds.setConnection(conn);
    ds.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(InKey | InWhere);
    ds.setSql(QStringLiteral("select idgoods, mark, price, chk from Goods order by idgoods"));
    ds.open();
    ds.locate(QStringLiteral("idgoods"), 2);
    ds.edit();
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    // setEditText parses the comma as the decimal separator, so "7,25" becomes 7.25. oldValue
    // keeps the stored 4.996 until post.
    ds.field(QStringLiteral("price")).setEditText(QStringLiteral("7,25"));
    EXPECT_TRUE(ds.isModified());
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("price")).oldValue().toDouble(), 4.996);
    ds.post();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(conn->scalar(QStringLiteral("select price from Goods where idgoods=2")).toDouble(),
                     7.25);
    // After post the dataset is back in Browse, so setting a value without calling edit() first
    // throws.
    EXPECT_THROW(ds.field(QStringLiteral("price")).setValue(1), EDatasetError);
}
