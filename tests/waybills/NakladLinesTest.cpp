/*
 * Tests for the TNakladLines database helpers and TNakladDateRule, run against a WaybillTestDb.
 * PourTest builds a small catalogue of sections and articles, with one article hidden; linesOf
 * reads a waybill back from Journal in idoper order as "idgoods:frest" strings, so both the order
 * and the stock taken can be compared at once. The cases cover pouring whole sections or chosen
 * articles, expanding subsections, dropping zero stock per kind and place, database totals, the
 * counted difference and the date rule with its question text.
 */
#include <gtest/gtest.h>

#include "fixtures/WaybillTestDb.h"
#include "waybills/NakladDateRule.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladLines.h"

using namespace waybills;

namespace {

// A default QVariant is Null; it stands for a stock that was never recorded.
const QVariant kNull;

// Lines of a waybill as "idgoods:frest" in line order (frest "-" when Null).
QStringList linesOf(WaybillTestDb& db, qint64 idnakl) {
    QStringList out;
    const sql::ResultSet r =
        db.conn().select(QStringLiteral("select idgoods, frest from Journal where idnakl=:n order by idoper"),
                         {{QStringLiteral("n"), idnakl}});
    for (const QVariantList& row : r.rows)
        out << row[0].toString() + QLatin1Char(':') +
                   (row[1].isNull() ? QStringLiteral("-") : row[1].toString());
    return out;
}

// A small catalogue: two sections, a subsection of the first, and articles in them; one hidden.
class PourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Section 1 "Бакалея" exists; 2 is below it, 3 stands alone.
        db.conn().execute(QStringLiteral("insert into Types(prnt, name) values(1, 'Крупы')"));
        db.conn().execute(QStringLiteral("insert into Types(prnt, name) values(0, 'Напитки')"));
        // The expectations below show the second argument acting as the shop stock and the third
        // as the warehouse stock: rice has 0 in the shop and 7 in the warehouse.
        sugar = db.addArticle(QStringLiteral("Сахар"), 15, 40);
        rice = db.addArticle(QStringLiteral("Рис"), 0, 7);
        juice = db.addArticle(QStringLiteral("Сок"), kNull, 3);
        hidden = db.addArticle(QStringLiteral("Старый чай"), 0, 0);
        // Rice goes into subsection 2, under section 1, and juice into section 3, which stands
        // alone.
        setSection(rice, 2);
        setSection(juice, 3);
        db.conn().execute(QStringLiteral("update Goods set hidden=true where idgoods=:i"),
                          {{QStringLiteral("i"), hidden}});
    }
    void setSection(qint64 id, int idtype) {
        db.conn().execute(QStringLiteral("update Goods set idtype=:t where idgoods=:i"),
                          {{QStringLiteral("t"), idtype}, {QStringLiteral("i"), id}});
    }
    QString line(qint64 id, const QString& frest = QStringLiteral("-")) {
        return QString::number(id) + QLatin1Char(':') + frest;
    }

    WaybillTestDb db;
    qint64 sugar = 0, rice = 0, juice = 0, hidden = 0;
};

}  // namespace

TEST_F(PourTest, AllGoodsIntoAWarehouseStocktakingTakeEveryVisibleArticleWithItsStock) {
    const qint64 n = db.addNaklad(kStocktaking, kWarehouse, kWarehouse, 0);
    // The section list {-1} takes all goods; Pour returns the number of lines it added, here 3.
    EXPECT_EQ(TNakladLines::Pour(db.conn(), n, kStocktaking, kWarehouse, PourSource::Sections, {-1}), 3);
    // Ordered by name; the hidden article stays out.
    EXPECT_EQ(linesOf(db, n), QStringList({line(rice, "7"), line(sugar, "40"), line(juice, "3")}));
}

TEST_F(PourTest, SectionsTakeTheirArticlesButNeverHiddenOnes) {
    const qint64 n = db.addNaklad(kSale, kShop, kShop, 0);
    setSection(hidden, 3);
    // Section 2 is not expanded here, so rice stays out even though it sits below section 1.
    TNakladLines::Pour(db.conn(), n, kSale, kShop, PourSource::Sections, {1, 3});
    EXPECT_EQ(linesOf(db, n), QStringList({line(sugar), line(juice)}));
}

TEST_F(PourTest, ChosenArticlesGoInAsChosenHiddenOnesToo) {
    const qint64 n = db.addNaklad(kStocktaking, kShop, kShop, 0);
    TNakladLines::Pour(db.conn(), n, kStocktaking, kShop, PourSource::Articles, {hidden, juice});
    // The shop's stock as counted so far; a Null stock stays Null.
    EXPECT_EQ(linesOf(db, n), QStringList({line(juice), line(hidden, "0")}));
    // The line takes the catalogue's values.
    const QVariant price =
        db.conn().scalar(QStringLiteral("select price from Journal where idnakl=:n and idgoods=:g"),
                         {{QStringLiteral("n"), n}, {QStringLiteral("g"), juice}});
    // The price of 10 comes from juice's catalogue entry.
    EXPECT_DOUBLE_EQ(price.toDouble(), 10);
}

TEST_F(PourTest, SectionsComeWithTheirSubsectionsOnceEach) {
    EXPECT_EQ(TNakladLines::WithSubsections(db.conn(), {1}), QList<qint64>({1, 2}));
    // A subsection selected with its parent is not repeated; a missing section is dropped.
    EXPECT_EQ(TNakladLines::WithSubsections(db.conn(), {3, 2, 1, 99}), QList<qint64>({3, 2, 1}));
    // -1 already means all sections, so the other ids are absorbed into it.
    EXPECT_EQ(TNakladLines::WithSubsections(db.conn(), {3, -1}), QList<qint64>({-1}));
}

// A selection of several articles in the catalogue: a sale or a transfer leaves out the articles
// whose stock in its place is exactly 0.
struct SelectionCase {
    const char* name;
    int idk;
    int place;
    // For example, 1 | 4 = 5 keeps sugar and juice and drops rice.
    int kept;  // bit 0 sugar, bit 1 rice, bit 2 juice
};

class SelectionTest : public PourTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, ZeroStockLeftOutOnlyWhereItCannotBeTaken) {
    const SelectionCase& c = GetParam();
    // Rice has 0 in the shop, 7 in the warehouse; juice has Null in the shop.
    QList<qint64> expected;
    // Expected ids are built in the same sugar, rice, juice order as the input, so the order is
    // checked as well.
    if (c.kept & 1) expected << sugar;
    if (c.kept & 2) expected << rice;
    if (c.kept & 4) expected << juice;
    EXPECT_EQ(TNakladLines::WithoutEmptyStock(db.conn(), {sugar, rice, juice}, c.idk, c.place), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SelectionTest,
                         ::testing::Values(SelectionCase{"SaleOfTheShop", kSale, kShop, 1 | 4},
                                           SelectionCase{"TransferFromTheShop", kTransfer, kShop, 1 | 4},
                                           SelectionCase{"SaleOfTheWarehouse", kSale, kWarehouse, 1 | 2 | 4},
                                           SelectionCase{"ReceiptTakesAll", kReceipt, kShop, 1 | 2 | 4},
                                           SelectionCase{"WriteOffTakesAll", kWriteOff, kShop, 1 | 2 | 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NakladLines, TotalsCountLinesWithAnArticleAndSumInTheDatabase) {
    WaybillTestDb db;
    const qint64 n = db.addNaklad(kSale, kShop, kShop, 0);
    NakladTotals empty = TNakladLines::Totals(db.conn(), n);
    EXPECT_EQ(empty.count, 0);
    // With no lines the SQL sums are Null, not 0.
    EXPECT_TRUE(empty.sales.isNull());
    const qint64 a = db.addArticle(QStringLiteral("А"));
    db.addLine(n, a, 3, 10.5, 8);
    db.addLine(n, a, 2, 4, 1.25);
    const NakladTotals t = TNakladLines::Totals(db.conn(), n);
    EXPECT_EQ(t.count, 2);
    // Markup per unit is 10.5 − 8 = 2.5 and 4 − 1.25 = 2.75, giving 3 × 2.5 + 2 × 2.75 = 13.
    EXPECT_DOUBLE_EQ(t.markup.toDouble(), 3 * 2.5 + 2 * 2.75);
    // Sales are 3 × 10.5 + 2 × 4 = 39.5; purchase is 3 × 8 + 2 × 1.25 = 26.5.
    EXPECT_DOUBLE_EQ(t.sales.toDouble(), 31.5 + 8);
    EXPECT_DOUBLE_EQ(t.purchase.toDouble(), 24 + 2.5);
}

TEST(NakladLines, CountedStockBecomesTheDifferenceToPost) {
    // The result is counted minus recorded; a Null recorded stock leaves just the count.
    EXPECT_DOUBLE_EQ(TNakladLines::CountedDifference(12, 15), -3);
    EXPECT_DOUBLE_EQ(TNakladLines::CountedDifference(12, kNull), 12);
    EXPECT_DOUBLE_EQ(TNakladLines::CountedDifference(0, 2.5), -2.5);
}

// ---------------------------------------------------------------- the date rule

namespace {
struct DateCase {
    const char* name;
    int daysFromToday;
    int keptDaysFromToday;
    bool asks;
};
class DateRuleTest : public ::testing::TestWithParam<DateCase> {};
}  // namespace

TEST_P(DateRuleTest, LaterIsTodayAndThreeDaysBackAsks) {
    const DateCase& c = GetParam();
    const QDate today(2026, 2, 5);
    // A date after today is replaced by today; a past date is kept, and from three days back the
    // user is asked.
    const TNakladDateRule r = TNakladDateRule::Check(today.addDays(c.daysFromToday), today);
    EXPECT_EQ(r.date, today.addDays(c.keptDaysFromToday));
    EXPECT_EQ(r.ask, c.asks);
}

INSTANTIATE_TEST_SUITE_P(Days, DateRuleTest,
                         ::testing::Values(DateCase{"Today", 0, 0, false},
                                           DateCase{"TomorrowIsToday", 1, 0, false},
                                           DateCase{"NextYearIsToday", 365, 0, false},
                                           DateCase{"TwoDaysBack", -2, -2, false},
                                           DateCase{"ThreeDaysBackAsks", -3, -3, true},
                                           DateCase{"LastYearAsks", -400, -400, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NakladDateRule, QuestionNamesBothDates) {
    const TNakladDateRule r = TNakladDateRule::Check(QDate(2026, 2, 1), QDate(2026, 2, 5));
    // Both dates are written day.month.year, with the spacing kept exactly as in the expected
    // text.
    EXPECT_EQ(r.question,
              QStringLiteral("Вы указали дату 01.02.2026  несмотря на то, что сегодня 05.02.2026 . Вы "
                             "настаиваете на сохранении указанной даты?"));
}
