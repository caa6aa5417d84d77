#include <gtest/gtest.h>

#include "fixtures/CaseName.h"
#include "platform/sql/DatabaseError.h"
#include "platform/sql/Translator.h"

namespace {

struct Case {
    const char* name;
    const char* jet;
    const char* sqlite;
};

class TranslatorRewrites : public ::testing::TestWithParam<Case> {};

TEST_P(TranslatorRewrites, GivesSqliteText) {
    const Case& c = GetParam();
    EXPECT_EQ(sql::translate(QString::fromUtf8(c.jet)).toStdString(), std::string(c.sqlite)) << c.jet;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorRewrites,
    ::testing::Values(
        // delete with a star, trailing semicolon
        Case{"DeleteStar", "delete * from ZakazExlExport", "delete from ZakazExlExport"},
        Case{"DeleteStarWithSemicolon", "delete * from Journal where idnakl=57;",
             "delete from Journal where idnakl = 57"},
        // str(), & with numbers and double-quoted literals, bracketed names, not on a Yes/No column
        Case{
            "StrConcatAndBracketedNames",
            R"(select *, str([idgoods]) as ID, [idgoods] & "  " & [mark] as IDmark from Goods where not hidden)",
            R"(select *, jet_str("idgoods") as ID, jet_cat("idgoods", '  ', "mark") as IDmark from Goods where not hidden)"},
        Case{
            "ConcatEmptyTextOrderByText",
            R"(select idgoods, mark, ided, price, [idgoods] & "" as ID from Goods order by mark)",
            R"(select idgoods, mark, ided, price, jet_cat("idgoods", '') as ID from Goods order by mark COLLATE JETTEXT)"},
        // & binds looser than arithmetic, tighter than comparison
        Case{"ConcatPrecedence", R"(select a + b & c * 2 = 'x' from T)",
             "select jet_cat(a + b, c * 2) = 'x' from T"},
        Case{"ConcatAggregate", R"(select Sum(x) & "р." from T)", "select jet_cat(Sum(x), 'р.') from T"},
        // literals true/false, date literal
        Case{"TrueLiteral", "update Goods set hidden = true where idgoods =5 and (rest1=0 and rest2=0)",
             "update Goods set hidden = -1 where idgoods = 5 and (rest1 = 0 and rest2 = 0)"},
        Case{"FalseLiteral", "UPDATE Goods SET chk=false", "UPDATE Goods SET chk = 0"},
        Case{"DateLiteral", "select * from T where d = #12/31/2008#", "select * from T where d = 39813"},
        // in-lists built by appending "id,"
        Case{"InListTrailingComma", "update Goods set idtype=3 where idgoods in(12,15,19,)",
             "update Goods set idtype = 3 where idgoods in (12, 15, 19)"},
        // IsNull, Is Null, IIF
        Case{"IsNullFunction", "select IIF(IsNull(sold),0,sold) from Goods",
             "select IIF((sold IS NULL), 0, sold) from Goods"},
        Case{"IsNullOperatorKept", "update Journal set saletime = 0 where saletime Is Null",
             "update Journal set saletime = 0 where saletime Is Null"},
        Case{"NotIsNull", "select * from Naklad n where not (n.komu Is Null) and not IsNull(n.idk)",
             "select * from Naklad n where not (n.komu Is Null) and not (n.idk IS NULL)"},
        // TOP as a derived table in a cross join
        Case{
            "TopInDerivedTable",
            R"(select j.idgoods, g.idgoods & "  " & g.mark as IDmark from (Goods g inner join Journal j on g.idgoods=j.idgoods) , (select TOP 3 gg.idgoods from Goods gg) where j.idnakl=:idnakl order by g.mark)",
            R"(select j.idgoods, jet_cat(g.idgoods, '  ', g.mark) as IDmark from (Goods g inner join Journal j on g.idgoods = j.idgoods), (select gg.idgoods from Goods gg LIMIT 3) where j.idnakl = :idnakl order by g.mark COLLATE JETTEXT)"},
        Case{"TopWithOrder", "select top 5 mark from Goods order by price desc",
             "select mark from Goods order by price desc LIMIT 5"},
        // Cyrillic and bracketed aliases, Format
        Case{
            "CyrillicAndBracketedAliases",
            R"(select tname as тип, mark as название,catnomer as [номер по каталогу], Format(zak,"0.00") as закупка,sold as заказ from ZakazExlExport)",
            R"(select tname as "тип", mark as "название", catnomer as "номер по каталогу", jet_format(zak, '0.00') as "закупка", sold as "заказ" from ZakazExlExport)"},
        Case{"SumOfFormattedNumbers",
             R"(select Sum(Format((price*amount),"0.00")) from Journal where idnakl=3)",
             "select Sum(jet_formatnum((price * amount), '0.00')) from Journal where idnakl = 3"},
        // dates
        Case{"DateFunctionAndDistinctOrder",
             "select distinct Year(data) from Charges where (data>(Date()-365)) ",
             "select distinct jet_year(data) from Charges where (data > ((julianday('now', 'localtime', "
             "'start of day') - 2415018.5) - 365)) ORDER BY 1"},
        Case{"DistinctOrdersEveryColumn",
             "select distinct Year(p.data) as Ye, Month(p.data) as Mo, Day(p.data) as Dy,p.idplat,r.nik from "
             "Platezhka as p left join Rekvizit as r  on p.komu=r.idr where (Year(p.data)=2024)",
             "select distinct jet_year(p.data) as Ye, jet_month(p.data) as Mo, jet_day(p.data) as Dy, "
             "p.idplat, r.nik from Platezhka as p left join Rekvizit as r on p.komu = r.idr where "
             "(jet_year(p.data) = 2024) ORDER BY 1, 2, 3, 4, 5"},
        Case{"DateValue",
             "select name from Charges where data >= datevalue('01.03.2024') and data <= "
             "datevalue('31.03.2024')",
             "select name from Charges where data >= jet_datevalue('01.03.2024') and data <= "
             "jet_datevalue('31.03.2024')"},
        Case{"StrOfDates",
             R"(select str(n.data) & "     " & str(j.saletime) as data from Naklad n, Journal j)",
             "select jet_cat(jet_datestr(n.data), '     ', jet_datestr(j.saletime)) as data from Naklad n, "
             "Journal j"},
        // RIGHT JOIN becomes LEFT JOIN with the sides swapped; nested joins and Owner AS Owner_1 stay
        Case{"RightJoinNested",
             "SELECT Naklad.idnakl FROM Kind INNER JOIN (Owner RIGHT JOIN (Naklad LEFT JOIN Rekvizit ON "
             "Naklad.komu = Rekvizit.idr) ON Owner.idow = Naklad.otkogo) ON Kind.idk = Naklad.idk WHERE "
             "(Naklad.idk=2)",
             "SELECT Naklad.idnakl FROM Kind INNER JOIN ((Naklad LEFT JOIN Rekvizit ON Naklad.komu = "
             "Rekvizit.idr) LEFT JOIN Owner ON Owner.idow = Naklad.otkogo) ON Kind.idk = Naklad.idk WHERE "
             "(Naklad.idk = 2)"},
        Case{"RightJoinSwapped", "select a.x from A a right join B b on a.x=b.x",
             "select a.x from B b LEFT join A a ON a.x = b.x"},
        Case{"AliasedTablesInNestedJoins",
             "select * from Kind INNER JOIN (Owner AS Owner_1 INNER JOIN Naklad ON Owner_1.idow = "
             "Naklad.otkogo) ON Kind.idk = Naklad.idk",
             "select * from Kind INNER JOIN (Owner AS Owner_1 INNER JOIN Naklad ON Owner_1.idow = "
             "Naklad.otkogo) ON Kind.idk = Naklad.idk"},
        // ORDER BY of a union written before UNION moves to the end
        Case{
            "UnionOrderByMovesToTheEnd",
            R"(select idgoods, [idgoods] & "" as ID from Goods order by idgoods union select null, "" as ID from Goods)",
            R"(select idgoods, jet_cat("idgoods", '') as ID from Goods union select null, '' as ID from Goods order by idgoods)"},
        Case{"UnionOrderByText",
             "select 0 as id, null as name from Owner union select idr as id, nik as name from Rekvizit "
             "where special = 3 order by name",
             "select 0 as id, null as name from Owner union select idr as id, nik as name from Rekvizit "
             "where special = 3 order by name COLLATE JETTEXT"},
        // single-table update with an alias; qualified assignments
        Case{"UpdateWithAlias", "update Goods g set g.sold=0 where g.idgoods=1",
             "update Goods AS g set sold = 0 where g.idgoods = 1"},
        // literals and comments are never rewritten
        Case{"LiteralsAndCommentsUntouched",
             R"(select 'it''s & true [x] :p' as t, "say ""hi""" as u from Goods -- true & [y]
                where mark = 'IsNull(1)' /* delete * from */)",
             R"(select 'it''s & true [x] :p' as t, 'say "hi"' as u from Goods where mark = 'IsNull(1)')"},
        Case{"NegativeNumbers", "select -1, 5 - -2, idtrans=(-1) from T",
             "select -1, 5 - -2, idtrans = (-1) from T"},
        Case{"Mod", "select x from T where a mod 2 = 0", "select x from T where a % 2 = 0"},
        // stored query by name
        Case{"StoredQuery", "QWSold", "-- stored query QWSold"},
        Case{"ExecStoredQuery", "exec QWSold", "-- stored query QWSold"},
        // multi-table update: pairs, then the steps
        Case{"JoinedUpdateOneTable",
             "update Goods g inner join Journal j on g.idgoods=j.idgoods set j.frest=g.rest1, j.saletime = "
             ":saletime where j.idnakl=7",
             "select g.rowid, j.rowid from Goods g inner join Journal j on g.idgoods = j.idgoods where "
             "j.idnakl = 7;\n"
             "UPDATE Journal AS j SET frest = g.rest1, saletime = :saletime FROM Goods AS g WHERE g.rowid = "
             ":jet_rowid0 AND j.rowid = :jet_rowid1"},
        Case{"JoinedUpdateStepByStep",
             "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.rest1=g.rest1-j.amount, "
             "g.rest2=g.rest2+g.rest1 where j.idnakl=7",
             "select g.rowid, j.rowid from Goods g inner join Journal j on g.idgoods = j.idgoods where "
             "j.idnakl = 7;\n"
             "UPDATE Goods AS g SET rest1 = g.rest1 - j.amount FROM Journal AS j WHERE g.rowid = :jet_rowid0 "
             "AND j.rowid = :jet_rowid1;\n"
             "UPDATE Goods AS g SET rest2 = g.rest2 + g.rest1 FROM Journal AS j WHERE g.rowid = :jet_rowid0 "
             "AND j.rowid = :jet_rowid1"}),
    CaseName());

struct BadCase {
    const char* name;
    const char* jet;
    const char* mentions;  // the offending token named in the message
};

class TranslatorRefuses : public ::testing::TestWithParam<BadCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Jet, TranslatorRefuses,
    ::testing::Values(BadCase{"UnknownFunction", "select Frobnicate(mark) from Goods", "Frobnicate"},
                      BadCase{"UnterminatedText", "select * from Goods where mark = 'abc", "строка"},
                      BadCase{"UnclosedParenthesis", "select (1 from Goods", "'('"},
                      BadCase{"StrayClosingParenthesis", "select 1) from Goods", "')'"},
                      BadCase{"UnknownOperator", "select * from Goods where a ! b", "'!'"},
                      BadCase{"TopWithoutNumber", "select TOP x * from Goods", "TOP"},
                      BadCase{"TopPercent", "select TOP 10 PERCENT * from Goods", "PERCENT"},
                      BadCase{"JoinedUpdateWithLeftJoin",
                              "update Goods g left join Journal j on g.idgoods=j.idgoods set g.rest1=0",
                              "left"},
                      BadCase{"JoinedUpdateOfUnknownAlias",
                              "update Goods g inner join Journal j on g.idgoods=j.idgoods set x.rest1=0",
                              "'x'"},
                      BadCase{"UnknownStatement", "drip table Goods", "'drip'"},
                      BadCase{"TwoStatements", "select 1 from T; select 2 from T", "несколько"},
                      BadCase{"EmptyInListItem", "select * from Goods where idtype in(1,,2)", "in()"},
                      BadCase{"IifWithTwoArguments", "select IIF(a, b) from T", "IIF"},
                      BadCase{"ConcatWithoutOperand", "select a & from T", "'&'"},
                      BadCase{"Backslash", "select a \\ b from T", "'\\'"},
                      BadCase{"UnclosedBracket", "select [ from T", "'['"}),
    CaseName());

TEST(Translator, CachesByText) {
    const QString jet = QStringLiteral("select * from Goods where idgoods = :id");
    const sql::Translation a = sql::Translator::translate(jet);
    const sql::Translation b = sql::Translator::translate(jet);
    EXPECT_EQ(a.sql, b.sql);
    EXPECT_TRUE(a.returnsRows);
    EXPECT_EQ(a.sql.constData(), b.sql.constData());  // the cached copy is shared, not rebuilt
}

}  // namespace
