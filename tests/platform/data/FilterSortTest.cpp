/*
 * Checks the filter texts and sort strings a Dataset accepts over the six fixture articles,
 * reading ids in view order. Filters compare text case-insensitively unless that is turned off.
 * They accept comma decimals, Like with % and _, Is Null, in-lists and arithmetic. A text that
 * fails to parse throws EFilterError and drops any filter in force. Sorts are stable, accept DESC
 * and a trailing comma, and throw EDatasetError for an unknown field.
 */
#include <gtest/gtest.h>

#include "fixtures/GoodsDb.h"
#include "platform/data/Dataset.h"
#include "platform/data/FilterExpression.h"

using namespace data;

namespace {

// Reads idgoods by row index in the current view, so filter and sort results are checked without
// moving the cursor.
QList<int> ids(Dataset& ds) {
    QList<int> out;
    for (int row = 0; row < ds.recordCount(); ++row)
        out << ds.valueAt(row, ds.field(QStringLiteral("idgoods")).index()).toInt();
    return out;
}

}  // namespace

class FilterSort : public GoodsDb {
protected:
    void SetUp() override {
        GoodsDb::SetUp();
        ds.setConnection(conn);
        ds.addField(QStringLiteral("chk"), FieldType::Boolean);
        ds.setSql(QStringLiteral("select * from Goods order by idgoods"));
        ds.open();
    }
    Dataset ds;
};

// The texts the filter row produces, and the articles each keeps (ids 1..6 of the fixture).
TEST_F(FilterSort, EvaluatesFilterRowTexts) {
    struct Case {
        const char* filter;
        QList<int> expected;
    };
    // Like matches case-insensitively by default, numbers use comma decimals, and a trailing comma
    // in an in-list is accepted.
    const Case cases[] = {
        {"(mark Like '%abc %')", {4, 5}},
        {"(mark Like '%c d%')", {4}},
        {"(mark Like '%abc%')", {4, 5}},
        {"(mark Like '%ГВОЗДИ%')", {2}},
        {"(price >= 4,995) and (price < 5,005)", {2, 3, 5}},
        {"(price >=5)", {1, 3, 4, 6}},
        {"(rest2 <=100)", {1, 2, 3, 5, 6}},
        {"(rest1 < 0)", {5}},
        {"(idgoods = 3)", {3}},
        {"chk=-1", {1, 4}},
        {"chk = True", {1, 4}},
        {"(hidden=False)", {1, 2, 3, 4, 5, 6}},
        {"(sold Is Null)", {1, 2, 3, 4, 5, 6}},
        {"(catnomer Is Not Null)", {}},
        {"(idtype = 1 or idtype = 3) and (rest2 > 0)", {2, 6}},
        {"not (idtype = 1)", {3, 4, 6}},
        {"(ided = 1 or ided = 3)", {1, 3, 4, 5, 6}},
        {"idgoods in (1, 3, 5,)", {1, 3, 5}},
        {"(mark Like 'Мол_ток')", {1}},
        {"(price * rest1 > 450)", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ds.applyFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(ids(ds), c.expected);
    }
    // An empty text removes the filter.
    ds.applyFilter(QString());
    EXPECT_FALSE(ds.isFiltered());
    EXPECT_EQ(ds.recordCount(), 6);
}

TEST_F(FilterSort, UnparsableFilterRaisesAndLeavesRowsUnfiltered) {
    const char* bad[] = {
        "(mark Like '%ab%') and ",  // a column that gave no condition leaves a dangling " and "
        "(price >= ) ",
        "(mark Like '%ab%'",
        "(nosuch = 1)",
        "(mark Like 'abc)",
        "and (price > 1)",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Each bad text is tried while another filter is in force. The failure throws and leaves
        // no filter at all, so all 6 rows come back.
        ds.applyFilter(QStringLiteral("(idgoods = 1)"));
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_THROW(ds.applyFilter(QString::fromUtf8(text)), EFilterError);
        EXPECT_FALSE(ds.isFiltered());
        EXPECT_EQ(ds.recordCount(), 6);
    }
}

TEST_F(FilterSort, CaseSensitiveFilterWhenAsked) {
    // With case sensitivity on, '%abc%' matches only article 4.
    ds.setFilterCaseInsensitive(false);
    ds.applyFilter(QStringLiteral("(mark Like '%abc%')"));
    EXPECT_EQ(ids(ds), QList<int>({4}));
}

TEST_F(FilterSort, SortOrdersAreStable) {
    struct Case {
        const char* sort;
        QList<int> expected;
    };
    // A trailing comma after DESC is ignored, and an empty text restores the order rows were read
    // in.
    const Case cases[] = {
        {"price,mark,rest1", {5, 2, 3, 4, 6, 1}},
        {"idgoods DESC,", {6, 5, 4, 3, 2, 1}},
        {"idtype", {1, 2, 5, 3, 4, 6}},             // equal sections keep the order read
        {"idtype DESC, mark", {6, 4, 3, 5, 2, 1}},  // text compares ignoring case
        {"rest2 desc,idgoods", {4, 6, 2, 3, 1, 5}},
        {"", {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        ds.setSort(QString::fromUtf8(c.sort));
        EXPECT_EQ(ids(ds), c.expected);
    }
    // An unknown field name throws.
    EXPECT_THROW(ds.setSort(QStringLiteral("nosuch")), EDatasetError);
}

TEST_F(FilterSort, SortAndFilterTogetherKeepTheCurrentRow) {
    // The cursor stays on idgoods 4 through both the sort and the filter.
    ds.locate(QStringLiteral("idgoods"), 4);
    ds.setSort(QStringLiteral("price"));
    ds.applyFilter(QStringLiteral("(price >= 4,995) and (price < 5,01)"));
    EXPECT_EQ(ids(ds), QList<int>({5, 2, 3, 4}));
    EXPECT_EQ(ds.field(QStringLiteral("idgoods")).asInteger(), 4);
    // A posted row that no longer satisfies the filter leaves the view.
    ds.edit();
    // The view is refiltered on post, not only on applyFilter, and 20.0 lies outside the range.
    ds.field(QStringLiteral("price")).setValue(20.0);
    ds.post();
    EXPECT_EQ(ids(ds), QList<int>({5, 2, 3}));
}
