/*
 * Checks TLinePrices, which rewrites the price of chosen lines of a waybill. It can apply a
 * percentage discount, scale prices to a given total, or reset them to the purchase price. The
 * tests also cover the text of the line condition and the parsing of a typed total. Each operation
 * takes the connection, the kind, whether the waybill is posted, and a condition built by
 * SelectedLinesCondition, and returns false when the kind or the posted state refuses the change.
 */
#include <gtest/gtest.h>

#include "fixtures/WaybillTestDb.h"
#include "waybills/LinePrices.h"
#include "waybills/NakladKinds.h"

using namespace waybills;

namespace {

// Lines worth 3 × 100 + 2 × 250 = 800, with purchase prices 80 and 200; a third line of another
// waybill must never change.
class LinePricesTest : public ::testing::Test {
protected:
    LinePricesTest() {
        const qint64 tea = db.addArticle(QStringLiteral("Чай")),
                     coffee = db.addArticle(QStringLiteral("Кофе"));
        sale = db.addNaklad(kSale, kShop, kShop, 0);
        first = db.addLine(sale, tea, 3, 100, 80);
        second = db.addLine(sale, coffee, 2, 250, 200);
        other = db.addLine(db.addNaklad(kSale, kShop, kShop, 0), tea, 1, 100, 80);
    }
    // Reads the stored price of one Journal line straight from the database.
    double price(qint64 line) { return db.lineValue(line, QStringLiteral("price")).toDouble(); }
    // Builds a condition naming first as the current line and second as the only other selected
    // line.
    QString both() const { return TLinePrices::SelectedLinesCondition(first, {second}); }

    WaybillTestDb db;
    qint64 sale = 0, first = 0, second = 0, other = 0;
};

TEST_F(LinePricesTest, ConditionNamesTheCurrentAndSelectedLines) {
    // Without a current line the selected ids are ignored and the condition becomes idoper = 0.
    EXPECT_EQ(TLinePrices::SelectedLinesCondition(QVariant(), {4, 5}), QStringLiteral("idoper = 0"));
    EXPECT_EQ(TLinePrices::SelectedLinesCondition(qlonglong(7), {}), QStringLiteral("idoper in (7)"));
    // The current id comes first and duplicates are kept, which gives 7,3,7.
    EXPECT_EQ(TLinePrices::SelectedLinesCondition(qlonglong(7), {3, 7}), QStringLiteral("idoper in (7,3,7)"));
}

TEST_F(LinePricesTest, DiscountChangesOnlyTheChosenLinesOfAnUnpostedSale) {
    ASSERT_TRUE(
        TLinePrices::Discount(db.conn(), kSale, false, 3, TLinePrices::SelectedLinesCondition(first, {})));
    // Taking 3 per cent off 100 gives 97, and coffee is untouched because only first was named.
    EXPECT_NEAR(price(first), 97, 1e-9);
    EXPECT_NEAR(price(second), 250, 1e-9);
    ASSERT_TRUE(TLinePrices::Discount(db.conn(), kSale, false, 10, both()));
    // The 10 per cent applies to the already reduced price: 97 × 0.9 = 87.3, and 250 × 0.9 = 225.
    EXPECT_NEAR(price(first), 87.3, 1e-9);
    EXPECT_NEAR(price(second), 225, 1e-9);
    EXPECT_NEAR(price(other), 100, 1e-9);

    // A condition that matches no line still counts as success.
    EXPECT_TRUE(TLinePrices::Discount(db.conn(), kSale, false, 5, QStringLiteral("idoper = 0")));
    // A posted waybill is refused, as is a discount on a supplier return and cost pricing on a
    // receipt. The prices checked below stay as they were.
    EXPECT_FALSE(TLinePrices::Discount(db.conn(), kSale, true, 5, both()));
    EXPECT_FALSE(TLinePrices::Discount(db.conn(), kSupplierReturn, false, 5, both()));
    EXPECT_FALSE(TLinePrices::AtCost(db.conn(), kReceipt, false, both()));
    EXPECT_NEAR(price(first), 87.3, 1e-9);
    EXPECT_NEAR(price(second), 225, 1e-9);
}

TEST_F(LinePricesTest, AtCostAndToTotal) {
    ASSERT_TRUE(TLinePrices::ToTotal(db.conn(), kSale, false, 1000, both()));
    // Scaling the lines' 800 to 1000 multiplies each price by 1.25, so 100 becomes 125 and 250
    // becomes 312.5.
    EXPECT_NEAR(price(first), 125, 1e-9);
    EXPECT_NEAR(price(second), 312.5, 1e-9);
    ASSERT_TRUE(TLinePrices::AtCost(db.conn(), kSale, false, both()));
    EXPECT_NEAR(price(first), 80, 1e-9);
    EXPECT_NEAR(price(second), 200, 1e-9);
    EXPECT_NEAR(price(other), 100, 1e-9);

    // Lines worth nothing keep their prices.
    db.conn().execute(QStringLiteral("update Journal set amount = 0 where idnakl = :n"),
                      {{QStringLiteral("n"), sale}});
    // With every amount zero the lines are worth nothing and there is no factor to scale by. The
    // call still succeeds and leaves the prices as they were.
    ASSERT_TRUE(TLinePrices::ToTotal(db.conn(), kSale, false, 1000, both()));
    EXPECT_NEAR(price(first), 80, 1e-9);
}

struct TotalCase {
    const char* name;
    const char* text;
    std::optional<float> value;
};

class TotalText : public ::testing::TestWithParam<TotalCase> {};

TEST_P(TotalText, ReadsAsTheProgramReadsIt) {
    EXPECT_EQ(TLinePrices::ParseTotal(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// A comma works as a decimal point, surrounding blanks are trimmed, and more than one separator is
// rejected. The result is a float, so 123456789 rounds to the nearest float, 123456792. 1e40 is
// beyond float range and is rejected like text that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, TotalText,
    ::testing::Values(
        TotalCase{"Whole", "1000", 1000.0f}, TotalCase{"Point", "12.5", 12.5f},
        TotalCase{"Comma", "12,5", 12.5f}, TotalCase{"Blanks", " 7 ", 7.0f},
        TotalCase{"Exponent", "1e3", 1000.0f}, TotalCase{"SinglePrecision", "123456789", 123456792.0f},
        TotalCase{"Letters", "сто", std::nullopt}, TotalCase{"TwoPoints", "1.2.3", std::nullopt},
        TotalCase{"TwoCommas", "1,2,3", std::nullopt}, TotalCase{"PointAndComma", "1,2.3", std::nullopt},
        TotalCase{"Empty", "", std::nullopt}, TotalCase{"BeyondSingle", "1e40", std::nullopt}),
    [](const ::testing::TestParamInfo<TotalCase>& info) { return std::string(info.param.name); });

}  // namespace
