#include <cmath>

#include "SqlFixture.h"
#include "fixtures/CaseName.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/JetFunctions.h"

namespace {

struct FnCase {
    const char* name;
    const char* expr;  // a Jet expression
    QVariant expected;
};

class RuntimeFunctions : public SqlFixture, public ::testing::WithParamInterface<FnCase> {};

TEST_P(RuntimeFunctions, GiveTheDialectsResult) {
    const FnCase& c = GetParam();
    SCOPED_TRACE(c.expr);
    const QString jet = QStringLiteral("select ") + QString::fromUtf8(c.expr) +
                        QStringLiteral(" as v from Owner where idow=1");
    const QVariant v = db->scalar(jet);
    if (c.expected.isNull()) {
        EXPECT_TRUE(v.isNull()) << c.expr << " gave " << v.toString().toStdString();
    } else if (c.expected.typeId() == QMetaType::Double) {
        EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.expr;
    } else {
        EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.expr;
    }
}

const QVariant null{};

INSTANTIATE_TEST_SUITE_P(
    Jet, RuntimeFunctions,
    ::testing::Values(
        // Str: a blank before a non-negative number, no leading zero, decimal point
        FnCase{"StrPositive", "str(5)", " 5"}, FnCase{"StrNegative", "str(-5)", "-5"},
        FnCase{"StrZero", "str(0)", " 0"}, FnCase{"StrFractionWithoutLeadingZero", "str(0.5)", " .5"},
        FnCase{"StrNegativeFraction", "str(-0.5)", "-.5"}, FnCase{"StrDecimalPoint", "str(1.25)", " 1.25"},
        FnCase{"StrLargeNumberWithExponent", "str(1e20)", " 1E+20"},
        FnCase{"StrRoundsBinaryNoise", "str(0.1+0.2)", " .3"}, FnCase{"StrNull", "str(null)", null},
        FnCase{"StrColumn", "str(idow)", " 1"},
        // CStr and & with numbers: decimal comma; null parts are empty, all null is null
        FnCase{"CStrDecimalComma", "cstr(1.5)", "1,5"}, FnCase{"CStrWholeNumber", "cstr(3)", "3"},
        FnCase{"ConcatSkipsNull", "1 & null & 'x'", "1x"}, FnCase{"ConcatAllNullIsNull", "null & null", null},
        FnCase{"ConcatNumberWithDecimalComma", "1.5 & ''", "1,5"},
        FnCase{"ConcatColumns", "idow & \"  \" & owner", "1  Магазин"},
        // Format: half away from zero on the decimal digits, Russian comma
        FnCase{"FormatTwoDecimals", "Format(1234.5,\"0.00\")", "1234,50"},
        FnCase{"FormatHalfAwayFromZero", "Format(0.125,\"0.00\")", "0,13"},
        FnCase{"FormatRoundsTheDecimalValue", "Format(1.005,\"0.00\")", "1,01"},
        FnCase{"FormatNegativeHalfAwayFromZero", "Format(-2.5,\"0\")", "-3"},
        FnCase{"FormatThousandsSeparator", "Format(1234567.891,\"#,##0.00\")", "1 234 567,89"},
        FnCase{"FormatPercent", "Format(0.5,\"0%\")", "50%"},
        FnCase{"FormatOptionalDecimals", "Format(5,\"0.##\")", "5"},
        FnCase{"FormatOptionalIntegerDigit", "Format(0.5,\"#.00\")", ",50"},
        FnCase{"FormatPositiveSection", "Format(3,\"0.00;(0.00)\")", "3,00"},
        FnCase{"FormatNegativeSection", "Format(-3,\"0.00;(0.00)\")", "(3,00)"},
        FnCase{"FormatNegativeRoundedToZero", "Format(-0.001,\"0.00\")", "0,00"},
        FnCase{"FormatNull", "Format(null,\"0.00\")", null},
        FnCase{"FormatNamedFixed", "Format(12.5,\"Fixed\")", "12,50"},
        FnCase{"FormatTextUnchanged", "Format('abc',\"0.00\")", "abc"},
        FnCase{"FormatDate", "Format(datevalue('01.03.2024'),\"dd.mm.yyyy\")", "01.03.2024"},
        FnCase{"FormatTime", "Format(45352.6041666667,\"hh:nn\")", "14:30"},
        FnCase{"FormatShortDateAndTime", "Format(45352.6041666667,\"d.m.yy h:mm\")", "1.3.24 14:30"},
        // dates as day numbers since 1899-12-30
        FnCase{"DateValueDotted", "datevalue('01.03.2024')", 45352.0},
        FnCase{"DateValueShortYear", "datevalue('1.3.24')", 45352.0},
        FnCase{"DateValueIso", "datevalue('2024-03-01')", 45352.0},
        FnCase{"DateValueDropsTheTime", "datevalue('01.03.2024 14:30')", 45352.0},
        FnCase{"DateValueOfADayNumber", "datevalue(45352.75)", 45352.0},
        FnCase{"DateValueNull", "datevalue(null)", null},
        FnCase{"DateSerialMonthOverflow", "DateSerial(2024, 13, 1)", 45658.0},
        FnCase{"DateSerialDayZero", "DateSerial(2024, 3, 0)", 45351.0},
        FnCase{"YearOfADayNumber", "Year(45352.6)", 2024}, FnCase{"MonthOfADayNumber", "Month(45352.6)", 3},
        FnCase{"DayOfADayNumber", "Day(45352.6)", 1}, FnCase{"YearOfText", "Year('01.03.2024')", 2024},
        FnCase{"YearOfDayZero", "Year(0)", 1899}, FnCase{"DayBeforeDayZero", "Day(-1)", 29},
        FnCase{"Hour", "Hour(45352.6041666667)", 14}, FnCase{"Minute", "Minute(45352.6041666667)", 30},
        FnCase{"WeekdayCountsFromSunday", "Weekday(datevalue('01.03.2024'))", 6},
        FnCase{"YearNull", "Year(null)", null},
        FnCase{"StrOfADate", "str(datevalue('01.03.2024'))", " 45352"},
        // the text of a date-time: date and time, the date alone at midnight, the time alone on day 0
        FnCase{"DateTextWithTime", "Format(45352.6041666667, 'General Date')", "01.03.2024 14:30:00"},
        FnCase{"DateTextMidnight", "Format(45352, 'General Date')", "01.03.2024"},
        FnCase{"DateTextTimeOnly", "Format(0.375, 'General Date')", "9:00:00"},
        FnCase{"DateTextDayZero", "Format(0, 'General Date')", "0:00:00"},
        FnCase{"DateTextRoundsToTheNextDay", "Format(45352.9999999999, 'General Date')", "02.03.2024"},
        FnCase{"DateTextBeforeTheEpoch", "Format(-1.25, 'General Date')", "29.12.1899 6:00:00"},
        // numbers
        FnCase{"IntFloorsNegative", "Int(-2.5)", -3}, FnCase{"IntFloorsPositive", "Int(2.7)", 2},
        FnCase{"FixTruncates", "Fix(-2.5)", -2}, FnCase{"CIntHalfToEvenDown", "CInt(2.5)", 2},
        FnCase{"CIntHalfToEvenUp", "CInt(3.5)", 4}, FnCase{"RoundHalfToEvenDown", "Round(2.345, 2)", 2.34},
        FnCase{"RoundHalfToEvenUp", "Round(2.355, 2)", 2.36},
        FnCase{"ValStopsAtText", "Val('12.5abc')", 12.5}, FnCase{"ValIgnoresBlanks", "Val(' 1 2 ')", 12.0},
        FnCase{"ValOfTextIsZero", "Val('abc')", 0.0}, FnCase{"CDblDecimalComma", "CDbl('1,5')", 1.5},
        FnCase{"Abs", "abs(-2)", 2}, FnCase{"NzReplacesNull", "Nz(null, 5)", 5}, FnCase{"Mod", "5 mod 3", 2},
        // texts
        FnCase{"UCaseCyrillic", "UCase('абв')", "АБВ"}, FnCase{"LCaseCyrillic", "LCase('ЁЖ')", "ёж"},
        FnCase{"Left", "Left('abcdef', 2)", "ab"}, FnCase{"Right", "Right('abcdef', 2)", "ef"},
        FnCase{"Mid", "Mid('abcdef', 2, 3)", "bcd"}, FnCase{"LenCountsLetters", "Len('абв')", 3},
        FnCase{"Trim", "Trim('  a  ')", "a"}, FnCase{"IifTrue", "IIF(true, 'a', 'b')", "a"},
        FnCase{"IifNullIsFalse", "IIF(null, 'a', 'b')", "b"},
        // LIKE ignores letter case in every alphabet
        FnCase{"LikeIgnoresCyrillicCase", "'Абв' Like '%бВ%'", 1},
        FnCase{"LikeOneCharacter", "'abc' like 'a_c'", 1}, FnCase{"LikeNoMatch", "'abc' like 'a%d'", 0},
        FnCase{"LikeYoIsItsOwnLetter", "'Ёлка' like 'ё%'", 1},
        FnCase{"LikePercentInText", "'50%' like '50%'", 1}, FnCase{"LikeNull", "null like 'a'", null},
        // Yes/No literals
        FnCase{"TrueIsMinusOne", "true", -1}, FnCase{"FalseIsZero", "False", 0},
        FnCase{"NotTrue", "not true", 0}),
    CaseName());

TEST_F(SqlFixture, DateAndNowAreTodayAndTheLocalMoment) {
    EXPECT_EQ(db->scalar(QStringLiteral("select Date()")).toDouble(), sql::toJetDate(QDate::currentDate()));
    const double now = db->scalar(QStringLiteral("select Now()")).toDouble();
    EXPECT_NEAR(now, sql::toJetDateTime(QDateTime::currentDateTime()), 5.0 / 86400);
    EXPECT_EQ(db->scalar(QStringLiteral("select Date()-365")).toDouble(),
              sql::toJetDate(QDate::currentDate()) - 365);
}

TEST_F(SqlFixture, TextColumnsSortAlphabeticallyIgnoringCase) {
    for (const char* m :
         {"яблоко", "Ёлка", "ель", "Арбуз", "банан", "Жук", "ежевика", "apple", "Zebra", "ёж"})
        db->execute(QStringLiteral("insert into Goods(mark) values(:m)"),
                    {{QStringLiteral("m"), QString::fromUtf8(m)}});
    QStringList order;
    for (const auto& r : db->select(QStringLiteral("select mark from Goods order by mark")).rows)
        order << r[0].toString();
    EXPECT_EQ(order.join(u','), QStringLiteral("apple,Zebra,Арбуз,банан,ежевика,ель,ёж,Ёлка,Жук,яблоко"));
    QStringList desc;
    for (const auto& r : db->select(QStringLiteral("select g.mark from Goods g order by g.mark desc")).rows)
        desc << r[0].toString();
    EXPECT_EQ(desc.first(), QStringLiteral("яблоко"));
}

TEST(JetText, CompareAndLikeWithoutADatabase) {
    const QByteArray a = QStringLiteral("ёлка").toUtf8(), b = QStringLiteral("ЕЛЬ").toUtf8();
    EXPECT_GT(sql::jet::compareJetText(a.constData(), int(a.size()), b.constData(), int(b.size())), 0);
    EXPECT_EQ(sql::jet::compareJetText("Abc", 3, "aBC", 3), 0);
    EXPECT_LT(sql::jet::compareJetText("ab", 2, "abc", 3), 0);
    // Names sharing a long prefix that differ inside a two-byte letter (same first byte).
    const struct {
        const char *a, *b;
        int sign;
    } shared[] = {{"Гвоздь б", "Гвоздь В", -1},
                  {"Еж", "Ёж", -1},
                  {"Ёж", "Жук", -1},
                  {"аЯ", "ая", 0},
                  {"мыло", "мыло детское", -1},
                  {"Шуруп 5x10", "Шуруп 5x1", 1}};
    for (const auto& c : shared) {
        const QByteArray a(c.a), b(c.b);
        const int r = sql::jet::compareJetText(a.constData(), int(a.size()), b.constData(), int(b.size()));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(sql::jet::jetLike(QStringLiteral("%ab %"), QStringLiteral("xAB y")));
    EXPECT_FALSE(sql::jet::jetLike(QStringLiteral("_"), QString()));
    EXPECT_TRUE(sql::jet::jetLike(QStringLiteral("%%"), QString()));
}

}  // namespace
