/*
 * Checks that Jet expressions run through the SQL connection give the results the Jet dialect
 * gives. Each table case is wrapped in a select over the single Owner row, and its result is
 * compared in the way the expected value's type calls for. Further tests compare Date() and Now()
 * with the local clock and check the order of text columns. One test calls the text comparison and
 * LIKE helpers directly, with no database. Every test starts from the fresh database SqlFixture
 * builds, which holds Owner row 1.
 */
#include <cmath>

#include "SqlFixture.h"
#include "platform/sql/JetDate.h"
#include "platform/sql/JetFunctions.h"

namespace {

// One row of the case table. A default (null) QVariant in expected means the expression must give
// null, not a value.
struct FnCase {
    const char* expr;  // a Jet expression
    QVariant expected;
};

// Joins the fixture's database to the case parameter. Each instantiated case runs its own SetUp,
// so no case sees rows or state left by another.
class RuntimeFunctions : public SqlFixture, public ::testing::WithParamInterface<FnCase> {};

TEST_P(RuntimeFunctions, GiveTheDialectsResult) {
    const FnCase& c = GetParam();
    SCOPED_TRACE(c.expr);
    // Selecting from Owner where idow=1 evaluates the expression exactly once, on a row that
    // always exists. Expressions may therefore name that row's columns: str(idow) gives " 1", and
    // idow & "  " & owner gives "1  Магазин".
    const QString jet = QStringLiteral("select ") + QString::fromUtf8(c.expr) + QStringLiteral(" as v from Owner where idow=1");
    const QVariant v = db->scalar(jet);
    // The comparison follows the expected value's type. Null expects a null result. A double is
    // compared within 1e-9, so Round(2.345, 2) matches 2.34 without exact binary equality.
    // Anything else is compared as text, so the int 2024 matches a result whose text is "2024",
    // whatever type the engine returns.
    if (c.expected.isNull()) {
        EXPECT_TRUE(v.isNull()) << c.expr << " gave " << v.toString().toStdString();
    } else if (c.expected.typeId() == QMetaType::Double) {
        EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.expr;
    } else {
        EXPECT_EQ(v.toString().toStdString(), c.expected.toString().toStdString()) << c.expr;
    }
}

// The one null QVariant shared by every case that expects no value.
const QVariant null{};

// No name generator is passed, so cases get gtest's index names. The SCOPED_TRACE of the
// expression is what tells which case failed.
INSTANTIATE_TEST_SUITE_P(
    Jet, RuntimeFunctions,
    ::testing::Values(
        // Str: a blank before a non-negative number, no leading zero, decimal point
        FnCase{"str(5)", " 5"}, FnCase{"str(-5)", "-5"}, FnCase{"str(0)", " 0"}, FnCase{"str(0.5)", " .5"},
        FnCase{"str(-0.5)", "-.5"}, FnCase{"str(1.25)", " 1.25"}, FnCase{"str(1e20)", " 1E+20"},
        FnCase{"str(0.1+0.2)", " .3"}, FnCase{"str(null)", null}, FnCase{"str(idow)", " 1"},
        // CStr and & with numbers: decimal comma; null parts are empty, all null is null
        FnCase{"cstr(1.5)", "1,5"}, FnCase{"cstr(3)", "3"}, FnCase{"1 & null & 'x'", "1x"},
        FnCase{"null & null", null}, FnCase{"1.5 & ''", "1,5"}, FnCase{"idow & \"  \" & owner", "1  Магазин"},
        // Format: half away from zero on the decimal digits, Russian comma
        FnCase{"Format(1234.5,\"0.00\")", "1234,50"}, FnCase{"Format(0.125,\"0.00\")", "0,13"},
        FnCase{"Format(1.005,\"0.00\")", "1,01"}, FnCase{"Format(-2.5,\"0\")", "-3"},
        FnCase{"Format(1234567.891,\"#,##0.00\")", "1 234 567,89"}, FnCase{"Format(0.5,\"0%\")", "50%"},
        FnCase{"Format(5,\"0.##\")", "5"}, FnCase{"Format(0.5,\"#.00\")", ",50"},
        FnCase{"Format(3,\"0.00;(0.00)\")", "3,00"}, FnCase{"Format(-3,\"0.00;(0.00)\")", "(3,00)"},
        FnCase{"Format(-0.001,\"0.00\")", "0,00"}, FnCase{"Format(null,\"0.00\")", null},
        FnCase{"Format(12.5,\"Fixed\")", "12,50"}, FnCase{"Format('abc',\"0.00\")", "abc"},
        FnCase{"Format(datevalue('01.03.2024'),\"dd.mm.yyyy\")", "01.03.2024"},
        FnCase{"Format(45352.6041666667,\"hh:nn\")", "14:30"}, FnCase{"Format(45352.6041666667,\"d.m.yy h:mm\")", "1.3.24 14:30"},
        // dates as day numbers since 1899-12-30
        FnCase{"datevalue('01.03.2024')", 45352.0}, FnCase{"datevalue('1.3.24')", 45352.0},
        FnCase{"datevalue('2024-03-01')", 45352.0}, FnCase{"datevalue('01.03.2024 14:30')", 45352.0},
        FnCase{"datevalue(45352.75)", 45352.0}, FnCase{"datevalue(null)", null},
        FnCase{"DateSerial(2024, 13, 1)", 45658.0}, FnCase{"DateSerial(2024, 3, 0)", 45351.0},
        FnCase{"Year(45352.6)", 2024}, FnCase{"Month(45352.6)", 3}, FnCase{"Day(45352.6)", 1},
        FnCase{"Year('01.03.2024')", 2024}, FnCase{"Year(0)", 1899}, FnCase{"Day(-1)", 29},
        FnCase{"Hour(45352.6041666667)", 14}, FnCase{"Minute(45352.6041666667)", 30},
        FnCase{"Weekday(datevalue('01.03.2024'))", 6}, FnCase{"Year(null)", null},
        FnCase{"str(datevalue('01.03.2024'))", " 45352"},
        // numbers
        FnCase{"Int(-2.5)", -3}, FnCase{"Int(2.7)", 2}, FnCase{"Fix(-2.5)", -2}, FnCase{"CInt(2.5)", 2},
        FnCase{"CInt(3.5)", 4}, FnCase{"Round(2.345, 2)", 2.34}, FnCase{"Round(2.355, 2)", 2.36},
        FnCase{"Val('12.5abc')", 12.5}, FnCase{"Val(' 1 2 ')", 12.0}, FnCase{"Val('abc')", 0.0},
        FnCase{"CDbl('1,5')", 1.5}, FnCase{"abs(-2)", 2}, FnCase{"Nz(null, 5)", 5}, FnCase{"5 mod 3", 2},
        // texts
        FnCase{"UCase('абв')", "АБВ"}, FnCase{"LCase('ЁЖ')", "ёж"}, FnCase{"Left('abcdef', 2)", "ab"},
        FnCase{"Right('abcdef', 2)", "ef"}, FnCase{"Mid('abcdef', 2, 3)", "bcd"}, FnCase{"Len('абв')", 3},
        FnCase{"Trim('  a  ')", "a"}, FnCase{"IIF(true, 'a', 'b')", "a"}, FnCase{"IIF(null, 'a', 'b')", "b"},
        // LIKE ignores letter case in every alphabet
        FnCase{"'Абв' Like '%бВ%'", 1}, FnCase{"'abc' like 'a_c'", 1}, FnCase{"'abc' like 'a%d'", 0},
        FnCase{"'Ёлка' like 'ё%'", 1}, FnCase{"'50%' like '50%'", 1}, FnCase{"null like 'a'", null},
        // Yes/No literals
        FnCase{"true", -1}, FnCase{"False", 0}, FnCase{"not true", 0}));

// Date() must equal today's Jet day number exactly. Now() is read after a separate clock read, so
// it is allowed 5 seconds, that is 5/86400 of a day. Date()-365 shows that arithmetic on the date
// works on plain day numbers.
TEST_F(SqlFixture, DateAndNowAreTodayAndTheLocalMoment) {
    EXPECT_EQ(db->scalar(QStringLiteral("select Date()")).toDouble(), sql::toJetDate(QDate::currentDate()));
    const double now = db->scalar(QStringLiteral("select Now()")).toDouble();
    EXPECT_NEAR(now, sql::toJetDateTime(QDateTime::currentDateTime()), 5.0 / 86400);
    EXPECT_EQ(db->scalar(QStringLiteral("select Date()-365")).toDouble(),
              sql::toJetDate(QDate::currentDate()) - 365);
}

// The marks go in scrambled. The expected order puts Latin before Cyrillic and ignores case, so
// apple comes before Zebra. It also puts ё right after е: ель, ёж and Ёлка come before Жук.
TEST_F(SqlFixture, TextColumnsSortAlphabeticallyIgnoringCase) {
    for (const char* m : {"яблоко", "Ёлка", "ель", "Арбуз", "банан", "Жук", "ежевика", "apple", "Zebra", "ёж"})
        db->execute(QStringLiteral("insert into Goods(mark) values(:m)"), {{QStringLiteral("m"), QString::fromUtf8(m)}});
    QStringList order;
    for (const auto& r : db->select(QStringLiteral("select mark from Goods order by mark")).rows) order << r[0].toString();
    EXPECT_EQ(order.join(u','), QStringLiteral("apple,Zebra,Арбуз,банан,ежевика,ель,ёж,Ёлка,Жук,яблоко"));
    QStringList desc;
    // The same order must hold through a table alias and in descending order, where яблоко comes
    // first.
    for (const auto& r : db->select(QStringLiteral("select g.mark from Goods g order by g.mark desc")).rows)
        desc << r[0].toString();
    EXPECT_EQ(desc.first(), QStringLiteral("яблоко"));
}

TEST(JetText, CompareAndLikeWithoutADatabase) {
    const QByteArray a = QStringLiteral("ёлка").toUtf8(), b = QStringLiteral("ЕЛЬ").toUtf8();
    // compareJetText takes UTF-8 bytes and their byte count. ёлка sorts after ЕЛЬ because ё
    // follows е whatever the letter case.
    EXPECT_GT(sql::jet::compareJetText(a.constData(), int(a.size()), b.constData(), int(b.size())), 0);
    EXPECT_EQ(sql::jet::compareJetText("Abc", 3, "aBC", 3), 0);
    EXPECT_LT(sql::jet::compareJetText("ab", 2, "abc", 3), 0);
    // Names sharing a long prefix that differ inside a two-byte letter (same first byte).
    const struct {
        const char *a, *b;
        int sign;
    } shared[] = {{"Гвоздь б", "Гвоздь В", -1}, {"Еж", "Ёж", -1}, {"Ёж", "Жук", -1}, {"аЯ", "ая", 0},
                  {"мыло", "мыло детское", -1}, {"Шуруп 5x10", "Шуруп 5x1", 1}};
    for (const auto& c : shared) {
        const QByteArray a(c.a), b(c.b);
        const int r = sql::jet::compareJetText(a.constData(), int(a.size()), b.constData(), int(b.size()));
        // (r > 0) - (r < 0) maps any result to -1, 0 or 1, so only the sign is checked, not its
        // size. In the last pair the shared prefix is followed by one extra character ("5x10"
        // against "5x1"), so the longer text sorts later.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    // jetLike takes the pattern first. "_" needs exactly one character, so it fails on empty text,
    // while "%%" matches empty text.
    EXPECT_TRUE(sql::jet::jetLike(QStringLiteral("%ab %"), QStringLiteral("xAB y")));
    EXPECT_FALSE(sql::jet::jetLike(QStringLiteral("_"), QString()));
    EXPECT_TRUE(sql::jet::jetLike(QStringLiteral("%%"), QString()));
}

}  // namespace
