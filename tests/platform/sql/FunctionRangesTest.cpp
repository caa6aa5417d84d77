// Arguments and results outside what the dialect's functions can represent: a whole-number argument
// beyond the integer range is read whole (never cut to its low bits), a date outside 100..9999 or a
// number beyond the range of numbers is refused with a message naming the function, never turned
// into some other number.
#include "SqlFixture.h"
#include "fixtures/CaseName.h"

namespace {

// Same shape as the arithmetic cases, but Doubles compare within a tolerance relative to their
// size.
struct ValueCase {
    const char* name;
    const char* expr;
    QVariant expected;  // a Double compares within 1e-9, anything else as text; null means Null
};

const QVariant null{};

// Wraps expr in a select over the single Owner row with idow=1, so the scalar is the expression's
// value for that one row.
QVariant evaluate(sql::Connection& db, const char* expr) {
    return db.scalar(QStringLiteral("select ") + QString::fromUtf8(expr) +
                     QStringLiteral(" as v from Owner where idow=1"));
}

class FunctionRanges : public SqlFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FunctionRanges, GiveTheRightValueAtTheEdges) {
    const ValueCase& c = GetParam();
    const QVariant v = evaluate(*db, c.expr);
    // The tolerance is 1e-9 times at least 1, so an expected 1e300 passes within 1e291.
    if (c.expected.isNull())
        EXPECT_TRUE(v.isNull()) << c.expr << " gave " << v.toString().toStdString();
    else if (c.expected.typeId() == QMetaType::Double)
        EXPECT_NEAR(v.toDouble(), c.expected.toDouble(),
                    1e-9 * std::max(1.0, std::abs(c.expected.toDouble())))
            << c.expr;
    else
        EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.expr;
}

// 4294967298 is 2^32 + 2: cut to its low 32 bits it would become 2, making Round(2.345, …) round
// to two decimals and Right('abc', …) give 'bc', while read whole it keeps 2.345 and 'abc'.
// DateSerial(2024, 2, 30) lets the surplus days roll on past February. Format(-0.0001, '0.00')
// writes no sign once the value rounds to zero and uses a decimal comma.
INSTANTIATE_TEST_SUITE_P(
    Jet, FunctionRanges,
    ::testing::Values(ValueCase{"round_to_the_largest_integer_of_decimals", "Round(1.5, 2147483647)", 1.5},
                      ValueCase{"round_to_decimals_beyond_integers", "Round(2.345, 4294967298)", 2.345},
                      ValueCase{"round_to_null_decimals", "Round(1.5, null)", null},
                      ValueCase{"round_of_a_huge_number", "Round(1e300, 2)", 1e300},
                      ValueCase{"right_beyond_integers", "Right('abc', 4294967298)", "abc"},
                      ValueCase{"right_of_null_length", "Right('abc', null)", null},
                      ValueCase{"dateserial_overflowing_days", "DateSerial(2024, 2, 30)", 45352.0},
                      ValueCase{"dateserial_negative_month", "DateSerial(2024, -1, 1)", 45231.0},
                      ValueCase{"dateserial_two_digit_year", "DateSerial(1, 1, 1)", 36892.0},
                      ValueCase{"year_of_the_last_day", "Year(2958465.99)", 9999},
                      ValueCase{"year_of_the_first_day", "Year(-657434)", 100},
                      ValueCase{"int_of_a_huge_number", "Int(-1e300)", -1e300},
                      ValueCase{"format_of_a_tiny_negative", "Format(-0.0001, '0.00')", "0,00"}),
    CaseName());

// A case that must be refused; function is the name the message has to contain, followed by ": ".
struct RefusalCase {
    const char* name;
    const char* expr;
    const char* function;  // named in the message
};

class FunctionRangeRefusals : public SqlFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FunctionRangeRefusals, NameTheFunction) {
    const RefusalCase& c = GetParam();
    try {
        // Any value, Null included, is a failure and is printed so the wrong result shows.
        const QVariant v = evaluate(*db, c.expr);
        FAIL() << c.expr << " gave " << (v.isNull() ? std::string("Null") : v.toString().toStdString());
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.function) + QStringLiteral(": ")) &&
                    e.message().contains(QStringLiteral("вне допустимого диапазона")))
            << e.message().toStdString();
    }
}

// 1e308*10 overflows to infinity; 4294967297 is 2^32 + 1, whose low bits 1 would make a valid day,
// so its refusal shows the day is read whole; Format(1e307, '0%') fails because scaling by 100
// leaves the range of doubles; the smallest 64-bit integer divided by -1 has no 64-bit result.
INSTANTIATE_TEST_SUITE_P(
    Jet, FunctionRangeRefusals,
    ::testing::Values(
        RefusalCase{"round_to_negative_decimals", "Round(1.5, -1)", "Round"},
        RefusalCase{"round_of_infinity", "Round(1e308*10, 2)", "Round"},
        RefusalCase{"dateserial_year_beyond_integers", "DateSerial(3000000000, 1, 1)", "DateSerial"},
        RefusalCase{"dateserial_day_beyond_integers", "DateSerial(2024, 1, 4294967297)", "DateSerial"},
        RefusalCase{"dateserial_after_9999", "DateSerial(9999, 12, 32)", "DateSerial"},
        RefusalCase{"dateserial_before_100", "DateSerial(100, 1, 0)", "DateSerial"},
        RefusalCase{"year_of_a_huge_number", "Year(1e300)", "Year"},
        RefusalCase{"month_of_a_huge_negative", "Month(-1e300)", "Month"},
        RefusalCase{"day_after_9999", "Day(2958466)", "Day"},
        RefusalCase{"weekday_of_infinity", "Weekday(1e308*10)", "Weekday"},
        RefusalCase{"hour_of_a_huge_number", "Hour(1e300)", "Hour"},
        RefusalCase{"datevalue_of_a_huge_number", "DateValue(1e300)", "DateValue"},
        RefusalCase{"str_of_infinity", "Str(1e308*10)", "Str"},
        RefusalCase{"cstr_of_infinity", "CStr(1e308*10)", "CStr"},
        RefusalCase{"concatenation_of_infinity", "'x' & (1e308*10)", "&"},
        RefusalCase{"format_of_infinity", "Format(1e308*10, '0.00')", "Format"},
        RefusalCase{"format_percent_beyond_numbers", "Format(1e307, '0%')", "Format"},
        RefusalCase{"format_date_of_a_huge_number", "Format(1e300, 'dd.mm.yyyy')", "Format"},
        RefusalCase{"ccur_beyond_currency", "CCur(1e300)", "CCur"},
        RefusalCase{"val_beyond_numbers", "Val('1e999')", "Val"},
        RefusalCase{"int_of_infinity", "Int(1e308*10)", "Int"},
        RefusalCase{"integer_division_beyond_integers", "1e300 \\ 1", "\\"},
        RefusalCase{"integer_division_of_the_smallest_integer", "(-9223372036854775807 - 1) \\ -1", "\\"},
        RefusalCase{"mod_beyond_integers", "1e300 mod 7", "Mod"},
        RefusalCase{"power_beyond_numbers", "10^400", "^"}),
    CaseName());

// 1e300 lies far beyond the last day Year accepts, so turning the stored column into text through
// Str or & must be refused.
TEST_F(SqlFixture, DateTextOfADamagedDateColumnIsRefused) {
    db->execute(QStringLiteral("insert into Naklad(idnakl, data) values(1, 1e300)"));
    EXPECT_THROW(db->scalar(QStringLiteral("select str(data) from Naklad")), sql::EDatabaseError);
    EXPECT_THROW(db->scalar(QStringLiteral("select data & '' from Naklad")), sql::EDatabaseError);
}

}  // namespace
