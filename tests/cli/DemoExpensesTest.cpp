/*
 * Checks DemoExpenses::fill, which writes a year of generated expenses into Charges ending on the
 * given day. The same seed and day must reproduce the same rows, and a different seed must give
 * different ones. Rows must fall within the year, on no Sunday, with whole-day dates and amounts
 * in kopecks. There must be 12 rent payments and 24 wage payments, and the total must lie in a
 * plausible range.
 */
#include <gtest/gtest.h>

#include "cli/DemoExpenses.h"
#include "fixtures/TestDatabase.h"
#include "platform/sql/JetDate.h"

namespace {

// Fills from its own generator, expects at least one row, and returns the rows in insertion order
// for comparison.
QStringList demoExpenses(TestDatabase& db, quint32 seed, const QDate& today) {
    QRandomGenerator random(seed);
    EXPECT_GT(cli::DemoExpenses::fill(db.conn(), random, today), 0);
    return db.rows(QStringLiteral("select data, name, suma from Charges order by idch"));
}

TEST(DemoExpensesTest, SameSeedSameYear) {
    const QDate today(2024, 6, 15);
    TestDatabase a, b, c;
    EXPECT_EQ(demoExpenses(a, 7, today), demoExpenses(b, 7, today));
    EXPECT_NE(demoExpenses(a, 7, today), demoExpenses(c, 8, today));
}

TEST(DemoExpensesTest, AYearOfPlausibleExpenses) {
    const QDate today(2024, 6, 15);  // a Saturday: the year runs from 16.06.2023
    TestDatabase db;
    QRandomGenerator random(1);
    cli::DemoExpenses::fill(db.conn(), random, today);
    // Both bounds are converted to the same day-number form as Charges.data, so they compare
    // directly in SQL.
    const double first = sql::toJetDate(QDate(2023, 6, 16)), last = sql::toJetDate(today);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select Count(*) from Charges where data < :a or data > :b or suma <= 0 or "
                                 "suma <> round(suma, 2) or data <> Int(data)"),
                  {{QStringLiteral("a"), first}, {QStringLiteral("b"), last}})
            .toInt(),
        0)
        << "days of the year only, without time; positive amounts in kopecks";
    // Weekday returns 1 for Sunday.
    EXPECT_EQ(db.scalar(QStringLiteral("select Count(*) from Charges where Weekday(data) = 1")).toInt(), 0)
        << "nothing is paid on a Sunday";
    // Monthly rent (July 2023 .. June 2024; June 2023's fell before the year); wages twice a month:
    // the balance of June 2023, both of July .. May, the advance of June 2024.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select Count(*) from Charges where name = 'Аренда помещения'")).toInt(),
        12);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select Count(*) from Charges where name like 'Заработная плата%'")).toInt(),
        24);
    // The year's total must lie between 1.2 and 2.5 million.
    const double year = db.scalar(QStringLiteral("select Sum(suma) from Charges")).toDouble();
    EXPECT_GT(year, 1'200'000);
    EXPECT_LT(year, 2'500'000);
}

}  // namespace
