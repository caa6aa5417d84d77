/*
 * Checks the translator that turns statements of the Jet dialect into SQLite text. Most groups are
 * tables of cases, each run as its own test: exact rewrites through sql::translate, refusals that
 * must throw EDatabaseError naming the bad token and carrying the statement, the returnsRows flag,
 * limits on nesting and joins, and the arithmetic operators with their precedence.
 * translateUncached is used wherever a text must be parsed afresh. One test calls
 * Translator::translate twice to see the first result reused. StatementName and CaseName give the
 * cases stable names.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/CaseName.h"
#include "platform/sql/DatabaseError.h"
#include "platform/sql/Translator.h"

namespace {

// Names a statement case after the first words of its Jet text and its place in the table, so that
// every case keeps a readable name from run to run ("DeleteFromZakazExlExport_0").
struct StatementName {
    // A word is a run of ASCII letters and digits; any other byte, UTF-8 Cyrillic included, ends a
    // word without adding to the name. The first letter of each word is raised to upper case and
    // the rest is kept. The loop stops after eight words, or when the name reaches 48 characters.
    // Traced on "delete * from ZakazExlExport": "Delete", then the "*" and spaces add nothing,
    // then "From" and "ZakazExlExport". The index appended after "_" keeps apart cases that share
    // their first words.
    template <class C>
    std::string operator()(const ::testing::TestParamInfo<C>& info) const {
        std::string name;
        bool wordStart = true;
        int words = 0;
        for (const char* p = info.param.jet; *p && words < 8 && name.size() < 48; ++p) {
            const char ch = *p;
            const bool alnum =
                (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
            if (!alnum) {
                if (!wordStart) ++words;
                wordStart = true;
                continue;
            }
            name += wordStart && ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
            wordStart = false;
        }
        return name + "_" + std::to_string(info.index);
    }
};

// jet is the input text, and sqlite is the exact text the translator must give, spacing included.
struct Case {
    const char* jet;
    const char* sqlite;
};

class TranslatorRewrites : public ::testing::TestWithParam<Case> {};

// The comparison covers the whole text, so the spacing the translator writes around operators and
// commas is part of every expectation ("idnakl=57" becomes "idnakl = 57").
TEST_P(TranslatorRewrites, GivesSqliteText) {
    const Case& c = GetParam();
    EXPECT_EQ(sql::translate(QString::fromUtf8(c.jet)).toStdString(), std::string(c.sqlite)) << c.jet;
}

// Beyond the grouped notes, the table fixes these forms. true becomes -1 and false becomes 0. A
// date literal becomes a day number (#12/31/2008# → 39813), and Date() becomes the local day
// counted the same way. Ordering by a text column gets COLLATE JETTEXT, and a DISTINCT without
// ORDER BY gets one over all its columns. A multi-table update becomes a select of rowid pairs
// followed by one UPDATE per assignment, each bound by :jet_rowid0 and :jet_rowid1, so the rest2
// step follows the rest1 step. A bare stored-query name becomes a comment naming it.
INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorRewrites,
    ::testing::Values(
        // delete with a star, trailing semicolon
        Case{"delete * from ZakazExlExport", "delete from ZakazExlExport"},
        Case{"delete * from Journal where idnakl=57;", "delete from Journal where idnakl = 57"},
        // str(), & with numbers and double-quoted literals, bracketed names, not on a Yes/No column
        Case{
            R"(select *, str([idgoods]) as ID, [idgoods] & "  " & [mark] as IDmark from Goods where not hidden)",
            R"(select *, jet_str("idgoods") as ID, jet_cat("idgoods", '  ', "mark") as IDmark from Goods where not hidden)"},
        Case{
            R"(select idgoods, mark, ided, price, [idgoods] & "" as ID from Goods order by mark)",
            R"(select idgoods, mark, ided, price, jet_cat("idgoods", '') as ID from Goods order by mark COLLATE JETTEXT)"},
        // & binds looser than arithmetic, tighter than comparison
        Case{R"(select a + b & c * 2 = 'x' from T)", "select jet_cat(a + b, c * 2) = 'x' from T"},
        Case{R"(select Sum(x) & "р." from T)", "select jet_cat(Sum(x), 'р.') from T"},
        // literals true/false, date literal
        Case{"update Goods set hidden = true where idgoods =5 and (rest1=0 and rest2=0)",
             "update Goods set hidden = -1 where idgoods = 5 and (rest1 = 0 and rest2 = 0)"},
        Case{"UPDATE Goods SET chk=false", "UPDATE Goods SET chk = 0"},
        Case{"select * from T where d = #12/31/2008#", "select * from T where d = 39813"},
        // in-lists built by appending "id,"
        Case{"update Goods set idtype=3 where idgoods in(12,15,19,)",
             "update Goods set idtype = 3 where idgoods in (12, 15, 19)"},
        // IsNull, Is Null, IIF
        Case{"select IIF(IsNull(sold),0,sold) from Goods", "select IIF((sold IS NULL), 0, sold) from Goods"},
        Case{"update Journal set saletime = 0 where saletime Is Null",
             "update Journal set saletime = 0 where saletime Is Null"},
        Case{"select * from Naklad n where not (n.komu Is Null) and not IsNull(n.idk)",
             "select * from Naklad n where not (n.komu Is Null) and not (n.idk IS NULL)"},
        // TOP as a derived table in a cross join
        Case{
            R"(select j.idgoods, g.idgoods & "  " & g.mark as IDmark from (Goods g inner join Journal j on g.idgoods=j.idgoods) , (select TOP 3 gg.idgoods from Goods gg) where j.idnakl=:idnakl order by g.mark)",
            R"(select j.idgoods, jet_cat(g.idgoods, '  ', g.mark) as IDmark from (Goods g inner join Journal j on g.idgoods = j.idgoods), (select gg.idgoods from Goods gg LIMIT 3) where j.idnakl = :idnakl order by g.mark COLLATE JETTEXT)"},
        Case{"select top 5 mark from Goods order by price desc",
             "select mark from Goods order by price desc LIMIT 5"},
        // Cyrillic and bracketed aliases, Format
        Case{
            R"(select tname as тип, mark as название,catnomer as [номер по каталогу], Format(zak,"0.00") as закупка,sold as заказ from ZakazExlExport)",
            R"(select tname as "тип", mark as "название", catnomer as "номер по каталогу", jet_format(zak, '0.00') as "закупка", sold as "заказ" from ZakazExlExport)"},
        Case{R"(select Sum(Format((price*amount),"0.00")) from Journal where idnakl=3)",
             "select Sum(jet_formatnum((price * amount), '0.00')) from Journal where idnakl = 3"},
        // dates
        Case{"select distinct Year(data) from Charges where (data>(Date()-365)) ",
             "select distinct jet_year(data) from Charges where (data > ((julianday('now', 'localtime', "
             "'start of day') - 2415018.5) - 365)) ORDER BY 1"},
        Case{"select distinct Year(p.data) as Ye, Month(p.data) as Mo, Day(p.data) as Dy,p.idplat,r.nik from "
             "Platezhka as p left join Rekvizit as r  on p.komu=r.idr where (Year(p.data)=2024)",
             "select distinct jet_year(p.data) as Ye, jet_month(p.data) as Mo, jet_day(p.data) as Dy, "
             "p.idplat, r.nik from Platezhka as p left join Rekvizit as r on p.komu = r.idr where "
             "(jet_year(p.data) = 2024) ORDER BY 1, 2, 3, 4, 5"},
        Case{"select name from Charges where data >= datevalue('01.03.2024') and data <= "
             "datevalue('31.03.2024')",
             "select name from Charges where data >= jet_datevalue('01.03.2024') and data <= "
             "jet_datevalue('31.03.2024')"},
        Case{R"(select str(n.data) & "     " & str(j.saletime) as data from Naklad n, Journal j)",
             "select jet_cat(jet_datestr(n.data), '     ', jet_datestr(j.saletime)) as data from Naklad n, "
             "Journal j"},
        // RIGHT JOIN becomes LEFT JOIN with the sides swapped; nested joins and Owner AS Owner_1 stay
        Case{"SELECT Naklad.idnakl FROM Kind INNER JOIN (Owner RIGHT JOIN (Naklad LEFT JOIN Rekvizit ON "
             "Naklad.komu = Rekvizit.idr) ON Owner.idow = Naklad.otkogo) ON Kind.idk = Naklad.idk WHERE "
             "(Naklad.idk=2)",
             "SELECT Naklad.idnakl FROM Kind INNER JOIN ((Naklad LEFT JOIN Rekvizit ON Naklad.komu = "
             "Rekvizit.idr) LEFT JOIN Owner ON Owner.idow = Naklad.otkogo) ON Kind.idk = Naklad.idk WHERE "
             "(Naklad.idk = 2)"},
        Case{"select a.x from A a right join B b on a.x=b.x",
             "select a.x from B b LEFT join A a ON a.x = b.x"},
        Case{"select * from Kind INNER JOIN (Owner AS Owner_1 INNER JOIN Naklad ON Owner_1.idow = "
             "Naklad.otkogo) ON Kind.idk = Naklad.idk",
             "select * from Kind INNER JOIN (Owner AS Owner_1 INNER JOIN Naklad ON Owner_1.idow = "
             "Naklad.otkogo) ON Kind.idk = Naklad.idk"},
        // ORDER BY of a union written before UNION moves to the end
        Case{
            R"(select idgoods, [idgoods] & "" as ID from Goods order by idgoods union select null, "" as ID from Goods)",
            R"(select idgoods, jet_cat("idgoods", '') as ID from Goods union select null, '' as ID from Goods order by idgoods)"},
        Case{"select 0 as id, null as name from Owner union select idr as id, nik as name from Rekvizit "
             "where special = 3 order by name",
             "select 0 as id, null as name from Owner union select idr as id, nik as name from Rekvizit "
             "where special = 3 order by name COLLATE JETTEXT"},
        // single-table update with an alias; qualified assignments
        Case{"update Goods g set g.sold=0 where g.idgoods=1",
             "update Goods AS g set sold = 0 where g.idgoods = 1"},
        // literals and comments are never rewritten
        Case{R"(select 'it''s & true [x] :p' as t, "say ""hi""" as u from Goods -- true & [y]
                where mark = 'IsNull(1)' /* delete * from */)",
             R"(select 'it''s & true [x] :p' as t, 'say "hi"' as u from Goods where mark = 'IsNull(1)')"},
        Case{"select -1, 5 - -2, idtrans=(-1) from T", "select -1, 5 - -2, idtrans = (-1) from T"},
        Case{"select x from T where a mod 2 = 0", "select x from T where jet_mod(a, 2) = 0"},
        // stored query by name
        Case{"QWSold", "-- stored query QWSold"}, Case{"exec QWSold", "-- stored query QWSold"},
        // multi-table update: pairs, then the steps
        Case{"update Goods g inner join Journal j on g.idgoods=j.idgoods set j.frest=g.rest1, j.saletime = "
             ":saletime where j.idnakl=7",
             "select g.rowid, j.rowid from Goods g inner join Journal j on g.idgoods = j.idgoods where "
             "j.idnakl = 7;\n"
             "UPDATE Journal AS j SET frest = g.rest1, saletime = :saletime FROM Goods AS g WHERE g.rowid = "
             ":jet_rowid0 AND j.rowid = :jet_rowid1"},
        Case{"update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest1=g.rest1-j.amount, "
             "g.rest2=g.rest2+g.rest1 where j.idnakl=7",
             "select g.rowid, j.rowid from Goods g inner join Journal j on g.idgoods = j.idgoods where "
             "j.idnakl = 7;\n"
             "UPDATE Goods AS g SET rest1 = g.rest1 - j.amount FROM Journal AS j WHERE g.rowid = :jet_rowid0 "
             "AND j.rowid = :jet_rowid1;\n"
             "UPDATE Goods AS g SET rest2 = g.rest2 + g.rest1 FROM Journal AS j WHERE g.rowid = :jet_rowid0 "
             "AND j.rowid = :jet_rowid1"}),
    StatementName());

// mentions is a fragment the error message must contain. It is the offending token in quotes, a
// keyword such as TOP, or a word of the Russian message when there is no single token.
struct BadCase {
    const char* jet;
    const char* mentions;  // the offending token named in the message
};

class TranslatorRefuses : public ::testing::TestWithParam<BadCase> {};

// translateUncached parses the text afresh, so each case raises its own error, and reaching FAIL
// means the text was accepted. The caught error must contain the fragment, and its statement()
// must equal the input exactly.
TEST_P(TranslatorRefuses, NamesTheOffendingToken) {
    const BadCase& c = GetParam();
    try {
        sql::Translator::translateUncached(QString::fromUtf8(c.jet));
        FAIL() << "translated: " << c.jet;
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
        EXPECT_EQ(e.statement(), QString::fromUtf8(c.jet));
    }
}

// The refusals cover an unknown function, an unterminated string, and unbalanced parentheses. They
// also cover TOP without a number or with PERCENT, a left join or an unknown alias in a
// multi-table update, and more than one statement. The rest are an empty in-list item, an IIF with
// two arguments, and operators missing their right operand.
INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorRefuses,
    ::testing::Values(
        BadCase{"select Frobnicate(mark) from Goods", "Frobnicate"},
        BadCase{"select * from Goods where mark = 'abc", "строка"}, BadCase{"select (1 from Goods", "'('"},
        BadCase{"select 1) from Goods", "')'"}, BadCase{"select * from Goods where a ! b", "'!'"},
        BadCase{"select TOP x * from Goods", "TOP"}, BadCase{"select TOP 10 PERCENT * from Goods", "PERCENT"},
        BadCase{"update Goods g left join Journal j on g.idgoods=j.idgoods set g.rest1=0", "left"},
        BadCase{"update Goods g inner join Journal j on g.idgoods=j.idgoods set x.rest1=0", "'x'"},
        BadCase{"drip table Goods", "'drip'"}, BadCase{"select 1 from T; select 2 from T", "несколько"},
        BadCase{"select * from Goods where idtype in(1,,2)", "in()"},
        BadCase{"select IIF(a, b) from T", "IIF"}, BadCase{"select a & from T", "'&'"},
        BadCase{"select \\ b from T", "'\\'"}, BadCase{"select 2 ^ from T", "'^'"},
        BadCase{"select a mod from T", "'mod'"}, BadCase{"select [ from T", "'['"}),
    StatementName());

// The same text translated twice gives equal SQL. The equal constData pointers show that the
// second call handed back the first result's string data rather than building new text. The
// statement is a select, so returnsRows is set.
TEST(Translator, CachesByText) {
    const QString jet = QStringLiteral("select * from Goods where idgoods = :id");
    const sql::Translation a = sql::Translator::translate(jet);
    const sql::Translation b = sql::Translator::translate(jet);
    EXPECT_EQ(a.sql, b.sql);
    EXPECT_TRUE(a.returnsRows);
    EXPECT_EQ(a.sql.constData(), b.sql.constData());  // the cached copy is shared, not rebuilt
}

// Whether a statement gives rows is read from its first word, which the rewrites of a select (text
// order, DISTINCT order, TOP) may move around in memory.
struct RowsCase {
    // name labels the instance through CaseName, and returnsRows is the expected flag.
    const char* name;
    const char* jet;
    bool returnsRows;
};

class TranslatorReturnsRows : public ::testing::TestWithParam<RowsCase> {};

// The uncached path is used so that the flag comes from this text's own translation.
TEST_P(TranslatorReturnsRows, FromTheStatementsFirstWord) {
    const RowsCase& c = GetParam();
    EXPECT_EQ(sql::Translator::translateUncached(QString::fromUtf8(c.jet)).returnsRows, c.returnsRows)
        << c.jet;
}

// A bare stored-query name such as SrvrTime counts as giving rows. An insert … select does not,
// even with its own order by. The select cases carry rewrites (text ORDER BY, DISTINCT, TOP, RIGHT
// JOIN) that change the output around the first word.
INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorReturnsRows,
    ::testing::Values(
        RowsCase{"select_ordered_by_text", "select * from Edizm order by ed", true},
        RowsCase{"select_ordered_by_two_texts",
                 "select g.mark, e.ed from Goods g, Edizm e order by g.mark, e.ed desc", true},
        RowsCase{"select_distinct_sorted", "select distinct Year(data), Month(data) from Naklad", true},
        RowsCase{"select_top_in_union", "select top 2 mark from Goods union select top 3 ed from Edizm",
                 true},
        RowsCase{"select_right_join", "select a.x from A a right join B b on a.x=b.x order by a.name", true},
        RowsCase{"select_plain", "select idgoods from Goods", true},
        RowsCase{"stored_query", "SrvrTime", true},
        RowsCase{"insert_select_ordered", "insert into T(a) select mark from Goods order by mark", false},
        RowsCase{"update_plain", "update Goods set chk=false", false},
        RowsCase{"delete_star", "delete * from Goods where idgoods=1", false}),
    CaseName());

// Nesting deeper than any statement of the program is refused before the tree is walked, so a
// hostile text cannot exhaust the stack.
std::string nested(int depth, const char* open, const char* inner, const char* close) {
    // Wraps inner in depth copies of open and of close. nested(2, "(", "1", ")") gives "((1))",
    // and an empty close leaves every opening unclosed.
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

std::string joins(int count, const char* kind) {
    std::string s = "T0";
    for (int i = 1; i <= count; ++i)
        s += std::string(" ") + kind + " join T" + std::to_string(i) + " on T0.a = T" + std::to_string(i) +
             ".a";
    return s;
}

// jet is a std::string because the deep texts are built at run time. mentions is tested by its
// first byte.
struct DepthCase {
    const char* name;
    std::string jet;
    const char* mentions;  // empty when the statement must translate
};

class TranslatorNesting : public ::testing::TestWithParam<DepthCase> {};

// An empty mentions asks only that the text translate without a throw. Any other value requires an
// EDatabaseError whose message contains it.
TEST_P(TranslatorNesting, RefusesWhatNoStatementNeeds) {
    const DepthCase& c = GetParam();
    const QString jet = QString::fromStdString(c.jet);
    if (*c.mentions == 0) {
        EXPECT_NO_THROW(sql::Translator::translateUncached(jet));
        return;
    }
    try {
        sql::Translator::translateUncached(jet);
        FAIL() << "translated: " << c.name;
    } catch (const sql::EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
    }
}

// Both limits sit at 200: two hundred parentheses or two hundred right joins translate, and a
// 201st parenthesis is refused. The hundred-thousand cases cover each way of nesting: plain
// groups, groups never closed, function calls, subqueries, and joins in a select or in an update.
// Each must be refused with the nesting or the join message.
INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorNesting,
    ::testing::Values(
        DepthCase{"parentheses_at_the_limit", "select " + nested(200, "(", "1", ")") + " from T", ""},
        DepthCase{"parentheses_over_the_limit", "select " + nested(201, "(", "1", ")") + " from T",
                  "слишком глубокая вложенность"},
        DepthCase{"hundred_thousand_parentheses", "select * from T where " + nested(100000, "(", "a=1", ")"),
                  "слишком глубокая вложенность"},
        DepthCase{"hundred_thousand_unclosed", "select " + nested(100000, "(", "1", ""),
                  "слишком глубокая вложенность"},
        DepthCase{"hundred_thousand_function_calls", "select " + nested(100000, "abs(", "x", ")") + " from T",
                  "слишком глубокая вложенность"},
        DepthCase{"hundred_thousand_subqueries",
                  "select * from " + nested(100000, "(select * from ", "T", ")"),
                  "слишком глубокая вложенность"},
        DepthCase{"joins_at_the_limit", "select * from " + joins(200, "right"), ""},
        DepthCase{"hundred_thousand_right_joins", "select * from " + joins(100000, "right"),
                  "слишком много соединений"},
        DepthCase{"hundred_thousand_joins_in_an_update", "update " + joins(100000, "inner") + " set T0.a = 1",
                  "слишком много соединений"}),
    CaseName());

// Checks the whole message. The position counts from 1: "select " takes 7 characters, so the first
// parenthesis is at 8. The 201st, the first past the limit of 200, is at 8 + 200 = 208.
TEST(TranslatorNesting, RefusalNamesTheLimitAndThePosition) {
    try {
        sql::Translator::translateUncached(QString::fromStdString("select " + nested(300, "(", "1", ")")));
        FAIL();
    } catch (const sql::EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ошибка в тексте SQL: слишком глубокая вложенность скобок "
                                              "(больше 200) в позиции 208"));
    }
}

// The arithmetic of the dialect: `/` divides as real numbers, `\` is the integer division, `^` the
// power and Mod the remainder, each with the old engine's precedence (^, unary minus, * /, \, Mod,
// + -, &).
struct ArithmeticCase {
    const char* name;
    const char* jet;
    const char* sqlite;
};

class TranslatorArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

// The comparison is again on the exact text, so each case shows both the function chosen and how
// far its operands reach.
TEST_P(TranslatorArithmetic, KeepsTheDialectsMeaning) {
    const ArithmeticCase& c = GetParam();
    EXPECT_EQ(sql::translate(QString::fromUtf8(c.jet)).toStdString(), std::string(c.sqlite)) << c.jet;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorArithmetic,
    ::testing::Values(
        ArithmeticCase{"division_is_real", "select 3/100 from T", "select 3 * 1.0 / 100 from T"},
        ArithmeticCase{"sale_discount", "update Journal set price=price-price*(3/100) where idoper in (5,)",
                       "update Journal set price = price - price * (3 * 1.0 / 100) where idoper in (5)"},
        ArithmeticCase{"division_chain", "select a*b/c/d from T", "select a * b * 1.0 / c * 1.0 / d from T"},
        ArithmeticCase{"division_of_a_call", "select Sum(a)/Count(*) from T",
                       "select Sum(a) * 1.0 / Count(*) from T"},
        ArithmeticCase{"integer_division", "select a \\ b from T", "select jet_intdiv(a, b) from T"},
        ArithmeticCase{"integer_division_below_product", "select a * b \\ c * d from T",
                       "select jet_intdiv(a * b, c * d) from T"},
        ArithmeticCase{"integer_division_above_sum", "select 1 + g.a \\ 2 - 3 from Goods g",
                       "select 1 + jet_intdiv(g.a, 2) - 3 from Goods g"},
        ArithmeticCase{"integer_division_of_a_quotient", "select a / b \\ c from T",
                       "select jet_intdiv(a * 1.0 / b, c) from T"},
        ArithmeticCase{"power", "select 2 ^ 3 from T", "select jet_pow(2, 3) from T"},
        // a run of one operator is one call, worked left to right: (a ^ b) ^ c
        ArithmeticCase{"power_left_to_right", "select a ^ b ^ c from T", "select jet_pow(a, b, c) from T"},
        ArithmeticCase{"integer_division_left_to_right", "select a \\ b \\ c mod d mod e from T",
                       "select jet_mod(jet_intdiv(a, b, c), d, e) from T"},
        ArithmeticCase{"power_above_negation", "select -2 ^ 2 from T", "select -jet_pow(2, 2) from T"},
        ArithmeticCase{"power_of_negative_exponent", "select 2 ^ -1 from T", "select jet_pow(2, -1) from T"},
        ArithmeticCase{"power_above_product", "select a * b ^ 2 from T", "select a * jet_pow(b, 2) from T"},
        ArithmeticCase{"mod_below_product", "select a mod b * c from T", "select jet_mod(a, b * c) from T"},
        ArithmeticCase{"mod_below_integer_division", "select a \\ b mod c \\ d from T",
                       "select jet_mod(jet_intdiv(a, b), jet_intdiv(c, d)) from T"},
        ArithmeticCase{"mod_above_sum", "select x + a mod b from T", "select x + jet_mod(a, b) from T"},
        ArithmeticCase{"mod_in_a_condition", "select * from T where (a Mod 2) = 1 and not b mod 3 = 0",
                       "select * from T where (jet_mod(a, 2)) = 1 and not jet_mod(b, 3) = 0"},
        ArithmeticCase{"operators_inside_concatenation", "select g.price \\ 2 & 'x' & 2 ^ 2 from Goods g",
                       "select jet_cat(jet_intdiv(g.price, 2), 'x', jet_pow(2, 2)) from Goods g"},
        ArithmeticCase{"operators_of_calls_and_groups", "select Int(a) mod (b + 1) ^ 2 from T",
                       "select jet_mod(jet_int(a), jet_pow((b + 1), 2)) from T"},
        ArithmeticCase{"operators_after_an_alias_without_as", "select a \\ 2 half, b from T",
                       "select jet_intdiv(a, 2) half, b from T"}),
    CaseName());

}  // namespace
