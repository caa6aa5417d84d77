/*
 * Checks the profit figures computed for March 2024. A parameterised suite posts one waybill or
 * one expense per case through ProfitFixture. It then compares every figure from CalcSum with a
 * table in which any kind not listed must be zero. Further tests cover a reversed period, exact
 * sums of many small amounts, a database failure turning into EProfitCalcException, and how
 * TProfitFigures turns ten given figures into a caption and an amount. Amounts are compared
 * through scaled() as whole ten-thousandths, so 300.00 is 3000000.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ProfitFixture.h"
#include "expenses/Calc.h"
#include "expenses/ProfitFigures.h"
#include "fixtures/CaseName.h"

using namespace expenses;

namespace {

// The period bounds are dates without a time. The boundary cases show that the whole of 31 March
// up to 23:59 is inside and that 1 April at 00:00 is outside.
const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

// What one posted (or not) waybill or expense adds to the ten figures of March 2024.
struct Case {
    std::string name;
    int idk;  // 0: an expense of `price`
    // Passed to waybill before otkogo, in the order the fixture's helper expects; 7 stands for a
    // buyer and 0 for retail in the cases below.
    int komu;
    int otkogo;
    // A Jet date-time made by at(), which puts the time at 12:00 unless hours and minutes are
    // given.
    double data;
    // False leaves the waybill unposted; expense() takes no such flag, so expense cases ignore it.
    bool done;
    std::vector<std::pair<int, qint64>> expected;  // kind -> amount in ten-thousandths; others 0
};

// Every case is one line of 3 at price 100 and purchase price 70: value 300, margin 90.
constexpr qint64 k300 = 3000000;
// Each line of 3 earns 100 − 70 = 30, so 3 × 30 = 90, which is 90 × 10000 = 900000 in
// ten-thousandths.
constexpr qint64 k90 = 900000;

class ProfitKindTest : public ProfitFixture, public ::testing::WithParamInterface<Case> {};

// Every figure is checked, not just the expected one, so a case proves both where its amount lands
// and that no other figure picks it up.
TEST_P(ProfitKindTest, CountsUnderItsFigureOnly) {
    const Case& c = GetParam();
    // An expense always goes to Charges with the fixed sum 300, which is why expense cases can
    // reuse k300.
    if (c.idk == 0)
        expense(c.data, QStringLiteral("Аренда"), 300);
    else
        waybill(c.idk, c.data, c.komu, c.otkogo, 3, 100, 70, c.done);
    // Zero-initialised, so any kind missing from `expected` must come out as exactly zero.
    std::array<qint64, 10> expected{};
    // The kind is used directly as an index, so every kind listed in a case must be below 10.
    for (const auto& [kind, amount] : c.expected) expected[size_t(kind)] = amount;
    for (int kind = 0; kind < kCalcKindCount; ++kind)
        EXPECT_EQ(CalcSum(kind, kMarch1, kMarch31).scaled(), expected[size_t(kind)]) << "kind " << kind;
}

// Sales and returns split by counterparty: 0 means cash and 7 means non-cash, for either komu or
// otkogo. A write-off adds only the value, with no margin. A receipt (idk 1) or an unposted
// waybill adds nothing. The date cases pin both edges of the period.
INSTANTIATE_TEST_SUITE_P(
    Waybills, ProfitKindTest,
    ::testing::Values(
        Case{"retail sale is cash",
             2,
             0,
             1,
             at(2024, 3, 10),
             true,
             {{kCashSales, k300}, {kCashSalesMargin, k90}}},
        Case{"sale to a buyer is non-cash",
             2,
             7,
             1,
             at(2024, 3, 10),
             true,
             {{kNonCashSales, k300}, {kNonCashSalesMargin, k90}}},
        Case{"return from a shopper is cash",
             6,
             1,
             0,
             at(2024, 3, 10),
             true,
             {{kCashReturns, k300}, {kCashReturnsMargin, k90}}},
        Case{"return from a buyer is non-cash",
             6,
             1,
             7,
             at(2024, 3, 10),
             true,
             {{kNonCashReturns, k300}, {kNonCashReturnsMargin, k90}}},
        Case{"write-off at selling price", 7, 0, 1, at(2024, 3, 10), true, {{kWriteOffs, k300}}},
        Case{"receipt counts nowhere", 1, 1, 7, at(2024, 3, 10), true, {}},
        Case{"unposted sale left out", 2, 0, 1, at(2024, 3, 10), false, {}},
        Case{"sale at midnight of the first day",
             2,
             0,
             1,
             at(2024, 3, 1, 0, 0),
             true,
             {{kCashSales, k300}, {kCashSalesMargin, k90}}},
        Case{"sale before the first day", 2, 0, 1, at(2024, 2, 29, 23, 59), true, {}},
        Case{"sale at 23-59 of the last day",
             2,
             0,
             1,
             at(2024, 3, 31, 23, 59),
             true,
             {{kCashSales, k300}, {kCashSalesMargin, k90}}},
        Case{"sale at midnight of the next day", 2, 0, 1, at(2024, 4, 1, 0, 0), true, {}},
        Case{"expense at 23-59 of the last day", 0, 0, 0, at(2024, 3, 31, 23, 59), true, {{kExpenses, k300}}},
        Case{"expense of the last day without time",
             0,
             0,
             0,
             at(2024, 3, 31, 0, 0),
             true,
             {{kExpenses, k300}}},
        Case{"expense at midnight of the next day", 0, 0, 0, at(2024, 4, 1, 0, 0), true, {}}),
    CaseName());

// The ASSERT first shows that the sale counts when the bounds are in order. The zeros that follow
// therefore come from swapping the bounds alone.
TEST_F(ProfitFixture, StartAfterEndIsAnEmptyPeriod) {
    waybill(2, at(2024, 3, 10), 0, 1, 3, 100, 70);
    expense(at(2024, 3, 10), QStringLiteral("Аренда"), 50);
    ASSERT_EQ(CalcSum(kCashSales, kMarch1, kMarch31).scaled(), k300);
    for (int kind = 0; kind < kCalcKindCount; ++kind)
        EXPECT_TRUE(CalcSum(kind, kMarch31, kMarch1).isZero()) << "kind " << kind;
}

TEST_F(ProfitFixture, ManyLinesSumExactly) {
    // 0.1 has no exact binary form: a thousand lines of 3 × 0.1 must still be 300.00 to the last place.
    const qint64 sale =
        db.addWaybill({.data = at(2024, 3, 5), .otkogo = 1, .komu = 0, .idk = 2, .done = true});
    // 1000 lines × 3 × 0.1 must come to 300.00 (3000000), and the margin 1000 × 3 × (0.1 − 0.07)
    // must come to 90.00 (900000). Summing the doubles one by one would drift from both.
    for (int i = 0; i < 1000; ++i)
        db.addLine({.idgoods = article, .amount = 3, .price = 0.1, .zak = 0.07, .idnakl = sale});
    // In doubles 0.1 + 0.2 is not 0.3, yet Expenses must come to exactly 3000 ten-thousandths.
    expense(at(2024, 3, 6), QStringLiteral("Пакеты"), 0.1);
    expense(at(2024, 3, 7), QStringLiteral("Пакеты"), 0.2);
    const TProfitFigures f = TProfitFigures::Calculate(kMarch1, kMarch31);
    EXPECT_EQ(f.SalesCash().scaled(), 3000000);
    EXPECT_EQ(f.MarginTotal().scaled(), 900000);
    EXPECT_EQ(f.Expenses().scaled(), 3000);
    // Profit is 90.00 − 0.30 = 89.70, written with a comma as the decimal separator and two
    // places.
    EXPECT_EQ(f.ProfitText(), QStringLiteral("89,70"));
}

TEST_F(ProfitFixture, DatabaseFailureBecomesProfitCalcException) {
    // Without the Charges table the expense query fails, and the exception's message must name
    // that table.
    db.conn().executeNative(QStringLiteral("DROP TABLE Charges"));
    try {
        CalcSum(kExpenses, kMarch1, kMarch31);
        FAIL() << "no exception";
    } catch (const EProfitCalcException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Charges"))) << e.message().toStdString();
    }
    // A kind of 10, one past the last index of the ten figures, must raise the same exception
    // type.
    EXPECT_THROW(CalcSum(10, kMarch1, kMarch31), EProfitCalcException);
}

// The profit from the ten figures: margin less returns' margin, expenses and write-offs.
struct ProfitCase {
    std::string name;
    // The cases fit this rule: indices 4 and 5 are added, 6 to 9 are subtracted, and 0 to 3 play
    // no part. For example, 100 + 50 − 10 − 5 − 80 − 20 = 35.
    std::array<double, 10> byKind;
    const char* caption;
    const char* amount;
};

class ProfitOrLossTest : public ::testing::TestWithParam<ProfitCase> {};

TEST_P(ProfitOrLossTest, CaptionAndPositiveAmount) {
    std::array<Currency, 10> figures;
    for (size_t i = 0; i < 10; ++i) figures[i] = Currency::fromDouble(GetParam().byKind[i]);
    const TProfitFigures f(figures);
    // A result of zero is still captioned as profit. A negative result takes the loss caption, and
    // its amount is shown without a sign.
    EXPECT_EQ(f.ProfitCaption(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(f.ProfitText(), QString::fromUtf8(GetParam().amount));
}

// "margin below costs" gives 100 − 80.25 − 30 = −10.25, which is shown as a loss of 10,25; the 500
// at index 0 changes nothing. "returns margin makes a loss" gives 10 − 10 − 0.01 = −0.01.
INSTANTIATE_TEST_SUITE_P(
    Figures, ProfitOrLossTest,
    ::testing::Values(
        ProfitCase{"nothing", {}, "Прибыль", "0,00"},
        ProfitCase{"margin above costs", {0, 0, 0, 0, 100, 50, 10, 5, 80, 20}, "Прибыль", "35,00"},
        ProfitCase{"margin equal to costs", {0, 0, 0, 0, 100, 0, 0, 0, 60, 40}, "Прибыль", "0,00"},
        ProfitCase{"margin below costs", {500, 0, 0, 0, 100, 0, 0, 0, 80.25, 30}, "Убыток", "10,25"},
        ProfitCase{"returns margin makes a loss", {0, 0, 0, 0, 10, 0, 10, 0.01, 0, 0}, "Убыток", "0,01"}),
    CaseName());

}  // namespace
