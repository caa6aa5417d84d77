/*
 * Tests RoundPrice and TPriceChange::apply. apply takes article ids, a PriceKind choosing which
 * value is scaled and where it is stored, a percentage, a rounding flag and an optional progress
 * callback. It writes each new value, sets the chk mark on every changed article and returns the
 * changes with their new values. It also returns the ids it skipped for lacking a purchase price.
 * A failure, or a cancel from the callback, leaves Goods untouched and no transaction open.
 */
#include <gtest/gtest.h>

#include "fixtures/CaseName.h"
#include "fixtures/TestDatabase.h"
#include "pricing/PriceChange.h"

using pricing::PriceKind;
using pricing::RoundPrice;
using pricing::TPriceChange;

namespace {

struct RoundCase {
    const char* name;
    double x;
    double expected;
};

class RoundPriceTest : public ::testing::TestWithParam<RoundCase> {};

// The cases agree with rounding to cents first, then rising to the next half step at the value's
// scale. The step is 0.5 from 1 up, 0.05 below 1 and 0.005 below 0.1, so 12.30 gives 12.5 and
// 0.023 gives 0.025. Zero and negative values stay as they are.
TEST_P(RoundPriceTest, RoundsUpToANiceValue) {
    EXPECT_DOUBLE_EQ(RoundPrice(GetParam().x), GetParam().expected);
    // Rounding off returns the value itself.
    EXPECT_DOUBLE_EQ(RoundPrice(GetParam().x, false), GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RoundPriceTest,
    ::testing::Values(RoundCase{"below half goes to half", 12.30, 12.5},
                      RoundCase{"above half goes up", 12.51, 13}, RoundCase{"half stays", 12.50, 12.5},
                      RoundCase{"whole stays", 12.00, 12}, RoundCase{"tenths to next 0 05", 0.23, 0.25},
                      RoundCase{"tenths above half", 0.26, 0.3},
                      RoundCase{"hundredths to next 0 005", 0.023, 0.025}, RoundCase{"zero stays", 0, 0},
                      RoundCase{"negative stays", -3.2, -3.2}, RoundCase{"cent rounding first", 12.001, 12},
                      RoundCase{"purchase plus thirty", 7.15 * 1.3, 9.5},
                      RoundCase{"large price", 123456.78, 123457}),
    CaseName());

// One change: the kind, the article's price and zak, the percentage, the rounding flag, the column
// that must hold the result and the expected value.
struct ChangeCase {
    const char* name;
    PriceKind kind;
    QVariant price;
    QVariant zak;
    double percent;
    bool round;
    const char* column;
    double expected;
};

class PriceChangeTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    TestDatabase db;
};

TEST_P(PriceChangeTest, StoresTheNewValueAndTheMark) {
    const ChangeCase& c = GetParam();
    const int s = db.addSection(QStringLiteral("Бакалея"));
    const qint64 id =
        db.addArticle({.idtype = s, .mark = QStringLiteral("Сахар"), .price = c.price, .zak = c.zak});
    const qint64 other = db.addArticle(s, QStringLiteral("Соль"), 10, 5);
    const auto r = TPriceChange::apply(db.conn(), {id}, c.kind, c.percent, c.round);
    ASSERT_EQ(r.changed.size(), 1u);
    EXPECT_DOUBLE_EQ(r.changed[0].newValue, c.expected);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), id, QString::fromLatin1(c.column)).toDouble(),
                     c.expected);
    // chk is set on the changed article.
    EXPECT_NE(db.value(QStringLiteral("Goods"), id, QStringLiteral("chk")).toInt(), 0);
    // Only the chosen article changes.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), other, QStringLiteral("price")).toDouble(), 10);
    EXPECT_EQ(db.value(QStringLiteral("Goods"), other, QStringLiteral("chk")).toInt(), 0);
}

// Markup scales zak into price: 7.15 × 1.3 = 9.295, rounded to 9.5. Price scales price: 10.40 ×
// 1.05 = 10.92, rounded to 11. Purchase scales zak into zak: 12.3 × 1.4 = 17.22, rounded to 17.5.
INSTANTIATE_TEST_SUITE_P(
    Worked, PriceChangeTest,
    ::testing::Values(
        ChangeCase{"price from purchase plus 30", PriceKind::Markup, 1, 7.15, 30, true, "price", 9.5},
        ChangeCase{"minus 10 rounded", PriceKind::Price, 100, 50, -10, true, "price", 90},
        ChangeCase{"minus 10 unrounded", PriceKind::Price, 100, 50, -10, false, "price", 90},
        ChangeCase{"plus 5 rounded", PriceKind::Price, 10.40, 5, 5, true, "price", 11},
        ChangeCase{"plus 5 unrounded", PriceKind::Price, 10.40, 5, 5, false, "price", 10.40 * 1.05},
        ChangeCase{"purchase plus 40", PriceKind::Purchase, 100, 12.3, 40, true, "zak", 17.5},
        ChangeCase{"purchase minus 25 unrounded", PriceKind::Purchase, 100, 8, -25, false, "zak", 6},
        ChangeCase{"markup 100", PriceKind::Markup, 0, 0.37, 100, true, "price", 0.75}),
    CaseName());

TEST(PriceChange, AnArticleWithoutPurchasePriceKeepsItsPrice) {
    TestDatabase db;
    const int s = db.addSection(QStringLiteral("Бакалея"));
    const qint64 noZak =
        db.addArticle({.idtype = s, .mark = QStringLiteral("Мука"), .price = 40, .zak = QVariant()});
    const qint64 zeroZak = db.addArticle(s, QStringLiteral("Крупа"), 30, 0);
    const qint64 fine = db.addArticle(s, QStringLiteral("Рис"), 30, 20);
    // A null zak and a zero zak are both skipped and listed in the order given. Рис goes to 20 ×
    // 1.5 = 30, the price it already had.
    const auto r = TPriceChange::apply(db.conn(), {noZak, zeroZak, fine}, PriceKind::Markup, 50, true);
    ASSERT_EQ(r.changed.size(), 1u);
    EXPECT_EQ(r.changed[0].idgoods, fine);
    EXPECT_EQ(r.withoutPurchasePrice, (std::vector<qint64>{noZak, zeroZak}));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), noZak, QStringLiteral("price")).toDouble(), 40);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), zeroZak, QStringLiteral("price")).toDouble(), 30);
    // A skipped article gets no chk mark.
    EXPECT_EQ(db.value(QStringLiteral("Goods"), noZak, QStringLiteral("chk")).toInt(), 0);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), fine, QStringLiteral("price")).toDouble(), 30);
}

TEST(PriceChange, AFailureOrACancelChangesNothing) {
    TestDatabase db;
    const int s = db.addSection(QStringLiteral("Бакалея"));
    const qint64 a = db.addArticle(s, QStringLiteral("Сахар"), 10, 5);
    const qint64 blank = db.addArticle(s, QStringLiteral("  "), 10, 5);
    // An unknown article, an article without a name, a percentage out of range.
    EXPECT_THROW(TPriceChange::apply(db.conn(), {a, 999999}, PriceKind::Price, 10, true),
                 pricing::EPriceChange);
    EXPECT_THROW(TPriceChange::apply(db.conn(), {a, blank}, PriceKind::Price, 10, true),
                 pricing::EPriceChange);
    // A percentage of -100, 1e308 or NaN is refused each time.
    for (double p : {-100.0, 1e308, std::nan("")})
        EXPECT_THROW(TPriceChange::apply(db.conn(), {a}, PriceKind::Price, p, true), pricing::EPriceChange)
            << p;
    // Cancelled from the progress.
    QList<qint64> many;
    for (int i = 0; i < 600; ++i) many << db.addArticle(s, QStringLiteral("Товар %1").arg(i), 10, 5);
    int told = 0;
    // The callback returns whether to go on. It ran twice, so the second report had reached 500,
    // and returning false ended apply with EAbort.
    EXPECT_THROW(TPriceChange::apply(db.conn(), many, PriceKind::Price, 10, true,
                                     [&](int done, int total) {
                                         ++told;
                                         EXPECT_EQ(total, 600);
                                         return done < 500;
                                     }),
                 EAbort);
    EXPECT_EQ(told, 2);
    // Nothing from the failed or cancelled calls reaches the table: no chk mark, every price still
    // 10, and no transaction left open.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Goods where chk")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Goods where price <> 10")).toInt(), 0);
    EXPECT_FALSE(db.conn().inTransaction());
}

TEST(PriceChange, ThousandsOfArticlesInOneGo) {
    TestDatabase db;
    const int s = db.addSection(QStringLiteral("Бакалея"));
    QList<qint64> ids;
    for (int i = 0; i < 3000; ++i) ids << db.addArticle(s, QStringLiteral("Товар %1").arg(i), 10 + i % 7, 5);
    int last = 0;
    // The last progress report says all 3000 are done.
    const auto r = TPriceChange::apply(db.conn(), ids, PriceKind::Price, 15, true, [&](int done, int) {
        last = done;
        return true;
    });
    EXPECT_EQ(r.changed.size(), 3000u);
    EXPECT_EQ(last, 3000);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from Goods where chk")).toInt(), 3000);
    // 10 × 1.15 = 11.5; 16 × 1.15 = 18.4 → 18.5.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), ids[0], QStringLiteral("price")).toDouble(), 11.5);
    // ids[6] started at 10 + 6 % 7 = 16.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("Goods"), ids[6], QStringLiteral("price")).toDouble(), 18.5);
}

}  // namespace
