/*
 * Tests the section lookups on the small catalogue built in SetUp. TypeParent, TypeName and
 * GoodsType return 0 or empty text for null fields, missing rows and out-of-range ids, and
 * GoodsSectionPath joins section names from the top of the tree down, separated by backslashes.
 */
#include <gtest/gtest.h>

#include "core/SectionQueries.h"
#include "fixtures/TestDatabase.h"

namespace {

// A catalogue of sections Бакалея > Крупы > Рис, a top-level section Напитки (its parent Null) with a
// nameless subsection, and a few articles, one without a section and one in a section that is gone.
class SectionQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testDb.insert("Types", {{"idtype", 1}, {"name", "Бакалея"}, {"prnt", 0}});
        testDb.insert("Types", {{"idtype", 2}, {"name", "Крупы"}, {"prnt", 1}});
        testDb.insert("Types", {{"idtype", 3}, {"name", "Рис"}, {"prnt", 2}});
        // The parent is stored as SQL null rather than 0, and TypeParent reports 0 for both.
        testDb.insert("Types", {{"idtype", 4}, {"name", "Напитки"}, {"prnt", QVariant()}});
        testDb.insert("Types", {{"idtype", 5}, {"name", QVariant()}, {"prnt", 4}});
        testDb.addArticle({.idgoods = 10, .idtype = 2, .mark = "Гречка"});
        testDb.addArticle({.idgoods = 11, .idtype = 3, .mark = "Рис круглый"});
        testDb.addArticle({.idgoods = 12, .idtype = 4, .mark = "Вода"});
        testDb.addArticle({.idgoods = 13, .idtype = QVariant(), .mark = "Без раздела"});
        testDb.addArticle({.idgoods = 14, .idtype = 99, .mark = "Потерянный раздел"});
    }

    TestDatabase testDb;
    sql::ConnectionPtr db = testDb.connPtr();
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
    // The article id may be a QVariant of any integer type, or null. Unknown, non-positive and
    // dangling ids all give an empty path. Article 11 walks from Рис up through Крупы to Бакалея,
    // and the names are then joined top-down.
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

// Pointing the top section at the bottom one creates the cycle 1→3→2→1. The walk must still stop
// and give the same three names.
TEST_F(SectionQueriesTest, LoopInTheTreeEnds) {
    db->execute("update Types set prnt = 3 where idtype = 1");
    EXPECT_EQ(GoodsSectionPath(*db, 11), "Бакалея\\Крупы\\Рис");
}

// Errors are not turned into the empty-text result: a missing table raises sql::EDatabaseError.
TEST_F(SectionQueriesTest, DatabaseErrorsPropagate) {
    db->execute("drop table Types");
    EXPECT_THROW(TypeName(*db, 1), sql::EDatabaseError);
}

}  // namespace
