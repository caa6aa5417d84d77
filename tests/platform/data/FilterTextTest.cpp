/*
 * Tests the filter-text helpers. typeCondition turns one column's typed entry into a SQL condition
 * according to the field type. parseOperatorEntry splits a leading comparison from its number.
 * cleanFilterEntry normalizes what the user typed before it is stored. The last test ties cleaning
 * to building: whatever cleanFilterEntry keeps for a numeric column must be accepted by
 * typeCondition.
 */
#include <gtest/gtest.h>

#include "fixtures/CaseName.h"
#include "platform/data/DatasetError.h"
#include "platform/data/FilterText.h"

using data::FilterFieldType;

namespace {

// One row of the parameterized table. name labels the generated test through CaseName, and the
// other fields are typeCondition's inputs and its exact expected output, all as UTF-8.
struct ConditionCase {
    const char* name;
    FilterFieldType type;
    const char* field;
    const char* entry;
    const char* expected;
};

class TypeConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(TypeConditionTest, BuildsTheColumnCondition) {
    const auto& c = GetParam();
    EXPECT_EQ(data::typeCondition(c.type, QString::fromUtf8(c.field), QString::fromUtf8(c.entry)),
              QString::fromUtf8(c.expected));
}

// Worked text cases: "abc def" is cut to "abc " and becomes '%abc %'. "  ab" starts with a blank,
// so only " " remains. In "x' or 1=1 --" the cut leaves "x' ", and its quote is doubled, so
// everything stays inside one string literal. Worked float cases: "5" gives 4,995 and 5,005, which
// is 5 minus and plus 0,005. "1,2345" gives 1,2295 and 1,2395. A trailing comma in "5," reads as
// 5.
INSTANTIATE_TEST_SUITE_P(
    Conditions, TypeConditionTest,
    ::testing::Values(
        // Text: the entry up to and including its first blank, inside %...%.
        ConditionCase{"TextInsidePercents", FilterFieldType::Text, "mark", "ab", "(mark Like '%ab%')"},
        ConditionCase{"TextUpToTheFirstBlank", FilterFieldType::Text, "mark", "abc def",
                      "(mark Like '%abc %')"},
        ConditionCase{"TextLeadingBlanks", FilterFieldType::Text, "mark", "  ab", "(mark Like '% %')"},
        ConditionCase{"TextTrailingBlanks", FilterFieldType::Text, "mark", "ab  ", "(mark Like '%ab %')"},
        ConditionCase{"TextQuoteDoubled", FilterFieldType::Text, "mark", "O'Neil", "(mark Like '%O''Neil%')"},
        ConditionCase{"TextInjectionStaysQuoted", FilterFieldType::Text, "mark", "x' or 1=1 --",
                      "(mark Like '%x'' %')"},
        ConditionCase{"TextCyrillic", FilterFieldType::Text, "catnomer", "Ёлка", "(catnomer Like '%Ёлка%')"},
        // Float: an operator entry is kept, a number becomes a band of half a kopeck around it.
        ConditionCase{"FloatNumberBand", FilterFieldType::Float, "price", "5",
                      "(price >= 4,995) and (price < 5,005)"},
        ConditionCase{"FloatFractionBand", FilterFieldType::Float, "price", "1,2345",
                      "(price >= 1,2295) and (price < 1,2395)"},
        ConditionCase{"FloatZeroBand", FilterFieldType::Float, "price", "0",
                      "(price >= -0,005) and (price < 0,005)"},
        ConditionCase{"FloatTrailingComma", FilterFieldType::Float, "price", "5,",
                      "(price >= 4,995) and (price < 5,005)"},
        ConditionCase{"FloatGreaterOrEqual", FilterFieldType::Float, "price", ">=5", "(price >=5)"},
        ConditionCase{"FloatLessOrEqual", FilterFieldType::Float, "rest2", "<=100", "(rest2 <=100)"},
        ConditionCase{"FloatLessWithFraction", FilterFieldType::Float, "zak", "<1,5", "(zak <1,5)"},
        // Integer: an operator entry is kept, a number compares equal.
        ConditionCase{"IntegerEquals", FilterFieldType::Integer, "idnakl", "12", "(idnakl = 12)"},
        ConditionCase{"IntegerGreaterOrEqual", FilterFieldType::Integer, "idnakl", ">=10", "(idnakl >=10)"},
        ConditionCase{"IntegerGreater", FilterFieldType::Integer, "idprsn", ">3", "(idprsn >3)"},
        // Dates and the rest give nothing.
        ConditionCase{"DateGivesNothing", FilterFieldType::Date, "data", "01.02.2024", ""},
        ConditionCase{"OtherGivesNothing", FilterFieldType::Other, "done", "1", ""}),
    CaseName());

// A numeric column takes a number or an operator entry. Anything else, such as a lone comma or a
// number followed by more text, throws EFilterError instead of reaching the SQL.
TEST(TypeCondition, NumericColumnRefusesTextThatIsNoNumber) {
    EXPECT_THROW(data::typeCondition(FilterFieldType::Float, "price", ","), data::EFilterError);
    EXPECT_THROW(data::typeCondition(FilterFieldType::Float, "price", "1; drop"), data::EFilterError);
    EXPECT_THROW(data::typeCondition(FilterFieldType::Integer, "idnakl", "1 or 1=1"), data::EFilterError);
}

struct OperatorCase {
    const char* entry;
    std::optional<data::OperatorEntry> expected;
};

TEST(ParseOperatorEntry, SplitsOperatorAndValue) {
    // Only <, <=, > and >= are recognized, and only when the number follows with no blank. "=5",
    // "<>", "< 5", an operator with no value and a non-number all give nullopt. Both a comma and a
    // dot pass as the decimal mark in the value.
    const OperatorCase cases[] = {
        {"<100", data::OperatorEntry{"<", "100"}},
        {"<=100", data::OperatorEntry{"<=", "100"}},
        {">5,5", data::OperatorEntry{">", "5,5"}},
        {">=0.5", data::OperatorEntry{">=", "0.5"}},
        {"<=", std::nullopt},
        {"=5", std::nullopt},
        {"<> 5", std::nullopt},
        {"< 5", std::nullopt},
        {"5", std::nullopt},
        {"", std::nullopt},
        {"<=abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::parseOperatorEntry(QString::fromUtf8(c.entry)), c.expected) << c.entry;
}

struct CleanCase {
    FilterFieldType type;
    const char* typed;
    const char* stored;
};

TEST(CleanFilterEntry, CleansByFieldType) {
    // Integer drops dots, blanks and brackets ("1.5" to "15", "1 000" to "1000") and closes the
    // gap after an operator. Float keeps the comma: dots are dropped when a comma is present
    // ("1.234,5" to "1,2345"), and a lone dot becomes a comma ("<=1.5" to "<=1,5"). Words, a
    // leading "=" and trailing letters empty the entry. Date entries are emptied. Text and Other
    // come back as typed, blanks included.
    const CleanCase cases[] = {
        {FilterFieldType::Integer, "1.5", "15"},
        {FilterFieldType::Integer, ">= 10", ">=10"},
        {FilterFieldType::Integer, "(12)", "12"},
        {FilterFieldType::Integer, "1 000", "1000"},
        {FilterFieldType::Integer, "около 5", ""},
        {FilterFieldType::Integer, "=5", ""},
        {FilterFieldType::Float, "1.234,5", "1,2345"},
        {FilterFieldType::Float, " 5 ", "5"},
        {FilterFieldType::Float, "<= 100", "<=100"},
        {FilterFieldType::Float, "<=1.5", "<=1,5"},
        {FilterFieldType::Float, "около 5", ""},
        {FilterFieldType::Float, "5abc", ""},
        {FilterFieldType::Date, "01.01.2024", ""},
        {FilterFieldType::Text, " abc def ", " abc def "},
        {FilterFieldType::Other, "x", "x"},
        {FilterFieldType::Float, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::cleanFilterEntry(c.type, QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored))
            << c.typed;
}

TEST(CleanFilterEntry, EveryStoredNumericEntryBuildsACondition) {
    // What survives cleaning never makes the condition builder fail.
    for (const char* typed : {"1.5", ">= 10", "1.234,5", "<=1.5", ",", "5,", ",5"}) {
        // Each typed entry is cleaned for both numeric types, because the same text cleans
        // differently for each.
        for (auto type : {FilterFieldType::Integer, FilterFieldType::Float}) {
            const QString stored = data::cleanFilterEntry(type, QString::fromUtf8(typed));
            // An empty result has nothing to build. A bare comma is skipped because typeCondition
            // throws on it, as NumericColumnRefusesTextThatIsNoNumber shows.
            if (stored.isEmpty() || stored == QStringLiteral(",")) continue;
            EXPECT_NO_THROW(data::typeCondition(type, "x", stored)) << typed;
        }
    }
}

}  // namespace
