// The arithmetic of the dialect run on the engine: `/` divides as real numbers, `\` rounds both
// operands to whole numbers (half to even) and truncates the quotient, `^` is the power, Mod rounds
// like `\` and keeps the sign of the dividend; a division by zero gives Null.
#include "ShopFixture.h"
#include "SqlFixture.h"
#include "fixtures/CaseName.h"

namespace {

// One case: the expression goes into the select list of a one-row query on Owner, and its value is
// compared by the rule the expected value's type selects.
struct ValueCase {
    const char* name;
    const char* expr;   // a Jet expression
    QVariant expected;  // a Double compares within 1e-9, anything else as text; null means Null
};

// A default QVariant is null; cases use it to expect Null.
const QVariant null{};

class DialectArithmetic : public SqlFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DialectArithmetic, GivesTheOldEnginesValue) {
    const ValueCase& c = GetParam();
    const QVariant v = db->scalar(QStringLiteral("select ") + QString::fromUtf8(c.expr) +
                                  QStringLiteral(" as v from Owner where idow=1"));
    // Integer expectations fall to the text branch, so the engine's result must print exactly as
    // the number does.
    if (c.expected.isNull())
        EXPECT_TRUE(v.isNull()) << c.expr << " gave " << v.toString().toStdString();
    else if (c.expected.typeId() == QMetaType::Double)
        EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.expr;
    else
        EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.expr;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, DialectArithmetic,
    ::testing::Values(
        ValueCase{"division_of_integers_is_real", "3/100", 0.03}, ValueCase{"division_chain", "7/2/2", 1.75},
        ValueCase{"division_by_zero", "1/0", null}, ValueCase{"division_of_text", "'6' / 4", 1.5},
        ValueCase{"discount_of_three_percent", "100-100*(3/100)", 97.0},
        ValueCase{"integer_division", "7 \\ 2", 3}, ValueCase{"integer_division_toward_zero", "-7 \\ 2", -3},
        ValueCase{"integer_division_rounds_half_up_to_even", "7.5 \\ 2", 4},
        ValueCase{"integer_division_rounds_half_down_to_even", "6.5 \\ 2", 3},
        ValueCase{"integer_division_rounds_the_divisor", "7 \\ 2.5", 3},
        ValueCase{"integer_division_of_negative_half", "-7.5 \\ 2", -4},
        ValueCase{"integer_division_of_text", "'7' \\ 2", 3},
        ValueCase{"integer_division_by_zero", "7 \\ 0", null},
        ValueCase{"integer_division_by_rounded_zero", "7 \\ 0.4", null},
        ValueCase{"integer_division_of_null", "null \\ 2", null},
        ValueCase{"integer_division_left_to_right", "100 \\ 7 \\ 2", 7}, ValueCase{"power", "2^3", 8.0},
        ValueCase{"power_of_negative_exponent", "2^-1", 0.5}, ValueCase{"power_above_negation", "-2^2", -4.0},
        ValueCase{"power_left_to_right", "2^3^2", 64.0}, ValueCase{"square_root", "4^0.5", 2.0},
        ValueCase{"power_without_a_real_value", "(-8)^(1/3)", null},
        ValueCase{"power_of_zero_to_negative", "0^-1", null}, ValueCase{"power_of_null", "null^2", null},
        ValueCase{"mod", "7 mod 3", 1}, ValueCase{"mod_keeps_the_dividends_sign", "-7 mod 3", -1},
        ValueCase{"mod_of_negative_divisor", "7 mod -3", 1},
        ValueCase{"mod_rounds_half_up_to_even", "5.5 mod 2", 0},
        ValueCase{"mod_rounds_half_down_to_even", "6.5 mod 4", 2},
        ValueCase{"mod_rounds_the_divisor", "7 mod 2.6", 1}, ValueCase{"mod_of_text", "'7,4' mod 4", 3},
        ValueCase{"mod_left_to_right", "17 mod 12 mod 3", 2}, ValueCase{"mod_by_zero", "5 mod 0", null},
        ValueCase{"mod_of_the_smallest_integer", "(-9223372036854775807 - 1) mod -1", 0},
        ValueCase{"mod_below_product", "10 mod 3 * 2", 4},
        ValueCase{"mod_below_integer_division", "10 mod 4 \\ 3", 0},
        ValueCase{"integer_division_below_product", "1 + 10 \\ 3 * 2", 2}),
    CaseName());

TEST_F(SqlFixture, OperatorOfTextThatIsNoNumberIsRefused) {
    EXPECT_THROW(db->scalar(QStringLiteral("select 'abc' \\ 2")), sql::EDatabaseError);
    EXPECT_THROW(db->scalar(QStringLiteral("select 7 mod 'x'")), sql::EDatabaseError);
}

TEST_F(ShopFixture, SaleDiscountLowersThePricesOfTheChosenLines) {
    db->execute(QStringLiteral("update Journal set price=price-price*(3/100) where idoper in (5,)"));
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("select price from Journal where idoper=5")).toDouble(),
                     106.7);
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("select price from Journal where idoper=6")).toDouble(),
                     100.0);
}

}  // namespace
