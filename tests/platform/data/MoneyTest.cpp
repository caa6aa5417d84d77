/*
 * Checks that money amounts print with the locale's thousands grouping and exactly two decimals.
 * moneyText on a double, moneyText on a Currency and formatFloat with moneyFormat must all give
 * the same text. moneyFormatExtra keeps further decimals but never shows fewer than two.
 */
#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Money.h"

namespace {

// The locale's blank between the thousands.
QString grouped(const char* text) {
    // Expected strings are written with plain spaces and converted here, so the tests hold
    // whatever group separator the display locale uses.
    return QString::fromUtf8(text).replace(u' ', data::DisplayFormat::locale().groupSeparator());
}

struct MoneyCase {
    const char* name;
    double value;
    const char* text;
};

class MoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

// Money is written one way, from a number and from a Currency alike.
TEST_P(MoneyTextTest, ThousandsGroupedTwoDecimals) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(data::moneyText(c.value), grouped(c.text));
    EXPECT_EQ(data::moneyText(Currency::fromDouble(c.value)), grouped(c.text));
    EXPECT_EQ(data::DisplayFormat::formatFloat(c.value, data::moneyFormat()), grouped(c.text));
}

// 999.999 rounds to the next thousand and then shows its group separator, "1 000,00".
INSTANTIATE_TEST_SUITE_P(Money, MoneyTextTest,
                         ::testing::Values(MoneyCase{"Zero", 0, "0,00"}, MoneyCase{"Small", 7.5, "7,50"},
                                           MoneyCase{"Thousand", 1093.73, "1 093,73"},
                                           MoneyCase{"Millions", 5768061.64, "5 768 061,64"},
                                           MoneyCase{"Negative", -1500, "-1 500,00"},
                                           MoneyCase{"RoundsToKopecks", 999.999, "1 000,00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoneyText, PurchasePriceKeepsItsExtraDecimals) {
    // 1234.5 shows that two decimals stay the minimum even with the extra format.
    EXPECT_EQ(data::DisplayFormat::formatFloat(1234.56789, data::moneyFormatExtra()), grouped("1 234,56789"));
    EXPECT_EQ(data::DisplayFormat::formatFloat(1234.5, data::moneyFormatExtra()), grouped("1 234,50"));
}

}  // namespace
