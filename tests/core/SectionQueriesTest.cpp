#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/SectionQueries.h"
#include "platform/sql/Connection.h"

namespace {

// A catalogue of sections A > B > C, a top-level section D and a few articles.
class SectionQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = sql::Connection::open(dir.filePath("shop.db"), sql::Connection::OpenMode::CreateIfMissing);
        db->execute("create table Types (idtype integer primary key, name varchar(50), prnt integer)");
        db->execute("create table Goods (idgoods integer primary key, name varchar(100), idtype integer)");
        db->execute("insert into Types values (1, 'Бакалея', 0)");
        db->execute("insert into Types values (2, 'Крупы', 1)");
        db->execute("insert into Types values (3, 'Рис', 2)");
        db->execute("insert into Types values (4, 'Напитки', null)");
        db->execute("insert into Types values (5, null, 4)");
        db->execute("insert into Goods values (10, 'Гречка', 2)");
        db->execute("insert into Goods values (11, 'Рис круглый', 3)");
        db->execute("insert into Goods values (12, 'Вода', 4)");
        db->execute("insert into Goods values (13, 'Без раздела', null)");
        db->execute("insert into Goods values (14, 'Потерянный раздел', 99)");
    }

    QTemporaryDir dir;
    sql::ConnectionPtr db;
};

TEST_F(SectionQueriesTest, SingleLookups) {
    EXPECT_EQ(TypeParent(*db, 3), 2);
    EXPECT_EQ(TypeParent(*db, 1), 0);
    EXPECT_EQ(TypeParent(*db, 4), 0);   // null parent
    EXPECT_EQ(TypeParent(*db, 99), 0);  // no row
    EXPECT_EQ(TypeParent(*db, 0), 0);
    EXPECT_EQ(TypeName(*db, 2), "Крупы");
    EXPECT_EQ(TypeName(*db, 5), "");
    EXPECT_EQ(TypeName(*db, 99), "");
    EXPECT_EQ(TypeName(*db, -1), "");
    EXPECT_EQ(GoodsType(*db, 11), 3);
    EXPECT_EQ(GoodsType(*db, 13), 0);
    EXPECT_EQ(GoodsType(*db, 1000), 0);
    EXPECT_EQ(GoodsType(*db, 0), 0);
}

TEST_F(SectionQueriesTest, SectionPathFromTheTopDown) {
    struct Case {
        QVariant article;
        const char* path;
    };
    const Case cases[] = {
        {10, "Бакалея\\Крупы"},
        {11, "Бакалея\\Крупы\\Рис"},
        {12, "Напитки"},
        {qlonglong(11), "Бакалея\\Крупы\\Рис"},
        {13, ""},
        {14, ""},  // a dangling section number has no name
        {0, ""},
        {-5, ""},
        {QVariant(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoodsSectionPath(*db, c.article), QString::fromUtf8(c.path))
            << c.article.toString().toStdString();
}

TEST_F(SectionQueriesTest, LoopInTheTreeEnds) {
    db->execute("update Types set prnt = 3 where idtype = 1");
    EXPECT_EQ(GoodsSectionPath(*db, 11), "Бакалея\\Крупы\\Рис");
}

TEST_F(SectionQueriesTest, DatabaseErrorsPropagate) {
    db->execute("drop table Types");
    EXPECT_THROW(TypeName(*db, 1), sql::EDatabaseError);
}

}  // namespace
