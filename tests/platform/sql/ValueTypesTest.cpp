#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "platform/sql/JetDate.h"

namespace {

TEST(JetDate, DayNumbersCountFromTheLastDaysOf1899) {
    EXPECT_EQ(sql::toJetDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(sql::toJetDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(sql::toJetDate(QDate(2024, 3, 1)), 45352.0);
    EXPECT_EQ(sql::toJetDateTime(QDateTime(QDate(2024, 3, 1), QTime(18, 0))), 45352.75);
    EXPECT_EQ(sql::jetToDate(45352.99), QDate(2024, 3, 1));
    EXPECT_EQ(sql::jetToDateTime(45352.75), QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    // before the epoch the fraction still counts forward from midnight
    EXPECT_EQ(sql::jetToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(sql::toJetDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // a moment that rounds up to the next midnight
    EXPECT_EQ(sql::jetToDateTime(45352.9999999999), QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    const QDateTime t(QDate(2008, 12, 31), QTime(14, 30, 15, 250));
    EXPECT_EQ(sql::jetToDateTime(sql::toJetDateTime(t)), t);
    EXPECT_TRUE(sql::jetToVariant(QVariant()).isNull());
    EXPECT_EQ(sql::jetToVariant(45352.75).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
}

TEST(JetDate, CivilCalendarMatchesQDate) {
    // from the third century on: QDate has no year 0
    for (qint64 day = -600000; day < 800000; day += 997) {
        int y, m, d;
        sql::jetCivilFromDay(day, y, m, d);
        const QDate q = QDate(1899, 12, 30).addDays(day);
        ASSERT_EQ(QDate(y, m, d), q) << day;
        ASSERT_EQ(sql::jetDayFromCivil(y, m, d), day);
    }
}

TEST(Currency, ParsesRussianAndPlainNotation) {
    struct P {
        const char* text;
        bool ok;
        qint64 scaled;
    };
    for (const P& p : {P{"1 234,56", true, 12345600}, P{"1234.5", true, 12345000}, P{"-0,0001", true, -1},
                       P{"+7", true, 70000}, P{"1,23450", true, 12345}, P{"1\u00a0000", true, 10000000},
                       P{"1,23456", false, 0}, P{"abc", false, 0}, P{"", false, 0}, P{"1,2,3", false, 0},
                       P{"-", false, 0}, P{",5", true, 5000}}) {
        bool ok = false;
        const Currency c = Currency::parse(QString::fromUtf8(p.text), &ok);
        EXPECT_EQ(ok, p.ok) << p.text;
        if (p.ok) {
            EXPECT_EQ(c.scaled(), p.scaled) << p.text;
        }
    }
}

TEST(Currency, ArithmeticIsExact) {
    Currency sum;
    for (int i = 0; i < 10; ++i) sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromScaled(10000));
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).scaled(), 3000);
    EXPECT_EQ(Currency::fromDouble(1.00005).scaled(), 10001);  // half away from zero on the decimal digits
    EXPECT_EQ(Currency::fromDouble(-1.00005).scaled(), -10001);
    EXPECT_EQ((Currency::fromDouble(2.5) * 3.0).scaled(), 75000);
    EXPECT_EQ((Currency::fromDouble(10) - Currency::fromDouble(0.01)).toString(), QStringLiteral("9,99"));
    EXPECT_EQ(Currency::fromDouble(-0.004).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(Currency::fromDouble(-0.005).toString(), QStringLiteral("-0,01"));
    EXPECT_EQ(Currency::fromDouble(1234567.5).toString(2, true), QStringLiteral("1 234 567,50"));
    EXPECT_EQ(Currency::fromDouble(1.23456).toString(4), QStringLiteral("1,2346"));
    EXPECT_EQ(Currency::fromDouble(2.345).roundedToCents().scaled(), 23500);
    EXPECT_EQ(Currency::fromVariant(QVariant::fromValue(Currency::fromScaled(5))).scaled(), 5);
    EXPECT_EQ(Currency::fromVariant(QStringLiteral("3,5")).scaled(), 35000);
    EXPECT_EQ(Currency::fromVariant(QVariant()).scaled(), 0);
    EXPECT_LT(Currency::fromDouble(1), Currency::fromDouble(1.0001));
}

}  // namespace
