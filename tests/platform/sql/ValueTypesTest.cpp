/*
 * Tests check conversions between Qt dates and Jet day numbers, the civil-calendar helpers,
 * JetLocalText formatting under several time zones, and the Currency type. A Jet value is a
 * double: its whole part counts days from 30 Dec 1899 and its fraction is the time of day.
 * JetLocalText is checked against converting to QDateTime and calling toString, which serves as
 * the reference. ZoneScope switches the process's TZ for one parameterised case and puts it back
 * when the case ends. Currency values are compared through scaled(), which counts units of
 * 1/10000, so 1,23450 reads as 12345.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "fixtures/CaseName.h"
#include "platform/Currency.h"
#include "platform/sql/JetDate.h"

namespace {

// Day 0 is 30 Dec 1899, so 1 Jan 1900 is 2. A fraction of 0.75 is 18:00, because 0.75 × 24 h = 18
// h. jetToDate drops the fraction, so 45352.99 is still 1 March.
TEST(JetDate, DayNumbersCountFromTheLastDaysOf1899) {
    EXPECT_EQ(sql::toJetDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(sql::toJetDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(sql::toJetDate(QDate(2024, 3, 1)), 45352.0);
    EXPECT_EQ(sql::toJetDateTime(QDateTime(QDate(2024, 3, 1), QTime(18, 0))), 45352.75);
    EXPECT_EQ(sql::jetToDate(45352.99), QDate(2024, 3, 1));
    EXPECT_EQ(sql::jetToDateTime(45352.75), QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    // before the epoch the fraction still counts forward from midnight
    EXPECT_EQ(sql::jetToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // The reverse holds too: day -1 plus a quarter day is written as -(1 + 0.25). For negative
    // values the time is carried in the magnitude, not added to the day number.
    EXPECT_EQ(sql::toJetDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // a moment that rounds up to the next midnight
    EXPECT_EQ(sql::jetToDateTime(45352.9999999999), QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    // Milliseconds must survive a round trip exactly, not just to the nearest second.
    const QDateTime t(QDate(2008, 12, 31), QTime(14, 30, 15, 250));
    EXPECT_EQ(sql::jetToDateTime(sql::toJetDateTime(t)), t);
    // A null variant stays null, and a number becomes a date-time.
    EXPECT_TRUE(sql::jetToVariant(QVariant()).isNull());
    EXPECT_EQ(sql::jetToVariant(45352.75).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
}

// Every 997th day over about 1.4 million days on both sides of the epoch is checked in both
// directions: day to civil date, and civil date back to day.
TEST(JetDate, CivilCalendarMatchesQDate) {
    // from the third century on: QDate has no year 0
    for (qint64 day = -600000; day < 800000; day += 997) {
        int y, m, d;
        sql::jetCivilFromDay(day, y, m, d);
        // QDate is the reference, reached by adding the day number to the epoch date.
        const QDate q = QDate(1899, 12, 30).addDays(day);
        ASSERT_EQ(QDate(y, m, d), q) << day;
        ASSERT_EQ(sql::jetDayFromCivil(y, m, d), day);
    }
}

// The process's time zone for one test, put back afterwards.
class ZoneScope {
public:
    // had_ records whether TZ was set at all, not just its value, so the destructor can unset it
    // instead of leaving an empty TZ behind. tzset makes the C library reread the variable.
    explicit ZoneScope(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Copies are deleted so that exactly one object restores the environment.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool had_;
    QByteArray old_;
};

// One zone and one stored wall-clock moment. msOfDay may name a time the clocks skipped that day.
struct LocalTextCase {
    const char* name;
    const char* zone;
    int year, month, day;
    qint64 msOfDay;  // as stored, whether or not the clocks showed it that day
};

// Lets gtest print the case name in failure output instead of the raw bytes of the struct.
void PrintTo(const LocalTextCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives milliseconds since midnight, using 64-bit arithmetic. For example, at(14, 30, 15, 250) =
// ((14·60+30)·60+15)·1000+250 = 52215250.
constexpr qint64 at(int h, int m, int s = 0, int ms = 0) {
    return ((h * 60LL + m) * 60 + s) * 1000 + ms;
}

class JetLocalTextTest : public ::testing::TestWithParam<LocalTextCase> {};

// Written without a lookup per value, a stored date reads exactly as a local QDateTime of it shows
// it: on plain days and on the days the clocks move (the hour that is skipped, the hour that comes
// twice, a midnight that does not exist), at midnight and at the last moment of the day.
TEST_P(JetLocalTextTest, ReadsAsTheLocalDateTime) {
    const LocalTextCase& c = GetParam();
    // Held for the whole body, so every formatting call in the loop sees the case's zone.
    const ZoneScope zone(c.zone);
    // Before the epoch the fraction counts forward from midnight too.
    const double day = double(sql::jetDayFromCivil(c.year, c.month, c.day));
    // For 29 Dec 1899 at 06:00, day is -1 and msOfDay is 21600000, so stored = -1 - 0.25 = -1.25,
    // matching the first test.
    const double stored =
        day >= 0 ? day + double(c.msOfDay) / 86400000.0 : day - double(c.msOfDay) / 86400000.0;
    // The journal's format, every field written directly, and formats Qt writes (names, the zone).
    for (const QString format : {QStringLiteral("dd.MM.yyyy hh:mm"),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("d.M.yy h:m:s"),
                                 QStringLiteral("d MMM yyyy h:mm t"), QStringLiteral("ddd dd.MM.yyyy")}) {
        const QString expected = sql::jetToDateTime(stored).toString(format);
        sql::JetLocalText text(format);
        EXPECT_EQ(text(stored), expected) << format.toStdString();
        // A second call on the same object must give the same text, whatever state the first call
        // left behind.
        EXPECT_EQ(text(stored), expected) << format.toStdString() << ", the day known";
    }
}

// CaseName() turns each case's name into the instance name. The cases cover spring gaps, the
// repeated autumn hour, a missing midnight, and UTC before the epoch.
INSTANTIATE_TEST_SUITE_P(
    JetDate, JetLocalTextTest,
    ::testing::Values(
        LocalTextCase{"BerlinPlainDay", "Europe/Berlin", 2021, 3, 27, at(14, 30, 15, 250)},
        LocalTextCase{"BerlinSpringMidnight", "Europe/Berlin", 2021, 3, 28, 0},
        LocalTextCase{"BerlinSpringBeforeTheGap", "Europe/Berlin", 2021, 3, 28, at(1, 59, 59, 999)},
        LocalTextCase{"BerlinSpringInTheGap", "Europe/Berlin", 2021, 3, 28, at(2, 30)},
        LocalTextCase{"BerlinSpringAfterTheGap", "Europe/Berlin", 2021, 3, 28, at(3, 0)},
        LocalTextCase{"BerlinSpringLastMoment", "Europe/Berlin", 2021, 3, 28, at(23, 59, 59, 999)},
        LocalTextCase{"BerlinAutumnHourTwice", "Europe/Berlin", 2021, 10, 31, at(2, 30)},
        LocalTextCase{"BerlinAutumnAfterTheChange", "Europe/Berlin", 2021, 10, 31, at(3, 0)},
        LocalTextCase{"BerlinAutumnDayBefore", "Europe/Berlin", 2021, 10, 30, at(23, 59)},
        LocalTextCase{"SaoPauloMidnightThatDoesNotExist", "America/Sao_Paulo", 2018, 11, 4, 0},
        LocalTextCase{"SaoPauloHalfPastTheMissingMidnight", "America/Sao_Paulo", 2018, 11, 4, at(0, 30)},
        LocalTextCase{"SaoPauloEveningBeforeTheGap", "America/Sao_Paulo", 2018, 11, 3, at(23, 59)},
        LocalTextCase{"SaoPauloEveningTwice", "America/Sao_Paulo", 2019, 2, 16, at(23, 30)},
        LocalTextCase{"MoscowLastSpringChange", "Europe/Moscow", 2011, 3, 27, at(2, 30)},
        LocalTextCase{"UtcMidnight", "UTC", 2024, 3, 1, 0},
        LocalTextCase{"UtcBeforeTheEpoch", "UTC", 1899, 12, 29, at(6, 0)}),
    CaseName());

TEST(JetDate, LocalTextAtTheEdgesOfTheRange) {
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");
    sql::JetLocalText text(format);
    // The values cover a moment just short of midnight, an exact fraction, a negative value, half
    // a day past kJetLastDay, kJetFirstDay and the epoch itself.
    for (const double v : {45352.9999999999, 45352.75, -1.25, sql::kJetLastDay + 0.5, sql::kJetFirstDay, 0.0})
        EXPECT_EQ(text(v), sql::jetToDateTime(v).toString(format)) << v;
    EXPECT_EQ(text(45352.9999999999), QStringLiteral("02.03.2024 00:00:00.000"));  // rounds up to midnight
    EXPECT_EQ(text(sql::kJetFirstDay), QStringLiteral("01.01.0100 00:00:00.000"));
    // Values past the last day, and NaN, give empty text instead of a date.
    EXPECT_TRUE(text(sql::kJetLastDay + 1).isEmpty());
    EXPECT_TRUE(text(std::nan("")).isEmpty());
}

// Accepts a comma or a dot as the decimal mark, spaces or a no-break space between groups, and a
// sign. Up to four decimals are allowed, with extra trailing zeros permitted. A fifth significant
// decimal, more than one comma, an empty string or a lone sign is rejected. A leading comma is
// accepted, so ",5" reads as 5000.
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
        // The value is only checked on success. The test makes no claim about what a failed parse
        // returns.
        if (p.ok) {
            EXPECT_EQ(c.scaled(), p.scaled) << p.text;
        }
    }
}

TEST(Currency, ArithmeticIsExact) {
    Currency sum;
    // Ten additions of 0.1 land exactly on 10000 scaled units, which is 1.0, where summing doubles
    // would drift.
    for (int i = 0; i < 10; ++i) sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromScaled(10000));
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).scaled(), 3000);
    EXPECT_EQ(Currency::fromDouble(1.00005).scaled(), 10001);  // half away from zero on the decimal digits
    EXPECT_EQ(Currency::fromDouble(-1.00005).scaled(), -10001);
    EXPECT_EQ((Currency::fromDouble(2.5) * 3.0).scaled(), 75000);
    EXPECT_EQ((Currency::fromDouble(10) - Currency::fromDouble(0.01)).toString(), QStringLiteral("9,99"));
    // -0.004 rounds to zero and prints without a minus sign. -0.005 rounds away from zero to
    // -0,01.
    EXPECT_EQ(Currency::fromDouble(-0.004).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(Currency::fromDouble(-0.005).toString(), QStringLiteral("-0,01"));
    // With the second argument true, thousands are grouped with spaces.
    EXPECT_EQ(Currency::fromDouble(1234567.5).toString(2, true), QStringLiteral("1 234 567,50"));
    EXPECT_EQ(Currency::fromDouble(1.23456).toString(4), QStringLiteral("1,2346"));
    // 2.345 is stored as 23450. Rounding that to cents gives 23500, half away from zero.
    EXPECT_EQ(Currency::fromDouble(2.345).roundedToCents().scaled(), 23500);
    // fromVariant accepts a stored Currency or a string, which it parses. A null variant gives
    // zero.
    EXPECT_EQ(Currency::fromVariant(QVariant::fromValue(Currency::fromScaled(5))).scaled(), 5);
    EXPECT_EQ(Currency::fromVariant(QStringLiteral("3,5")).scaled(), 35000);
    EXPECT_EQ(Currency::fromVariant(QVariant()).scaled(), 0);
    EXPECT_LT(Currency::fromDouble(1), Currency::fromDouble(1.0001));
}

}  // namespace
