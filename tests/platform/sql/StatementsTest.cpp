// Statements of the program's business rules, run through the dialect layer against a database file
// of the current structure; each case checks the rows it gives.
#include <QDate>
#include <thread>
#include <tuple>

#include "ShopFixture.h"
#include "fixtures/CaseName.h"

namespace {

// Rows as "a|b;c|d": numbers in the shortest form, null as ∅.
QString render(const sql::ResultSet& r) {
    // Each row becomes its cells joined by '|', and the rows are joined by ';', so two rows of two
    // columns read "a|b;c|d". A result with no rows renders as the empty string, which is what a
    // case expects when its statement returns nothing.
    QStringList rows;
    for (const QVariantList& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row) {
            // Null is tested before the type, so a null of any column type shows as ∅. Doubles are
            // printed with at most 12 significant digits and no trailing zeros: 1.5 stays "1.5",
            // 45352.6 stays "45352.6", and a product such as 110.00000000000001 prints as "110",
            // so float residue from arithmetic does not reach the comparison. Every other value
            // goes through QVariant::toString.
            if (v.isNull())
                cells << QStringLiteral("∅");
            else if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble(), 'g', 12);
            else
                cells << v.toString();
        }
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// One row of the case table. name gives the test its name and labels a failure, and jet is the
// statement text sent unchanged to select. rows is compared as one whole string, so both the order
// of rows and the order of columns matter.
struct StatementCase {
    const char* name;
    const char* jet;
    const char* rows;  // expected, as render() writes them
};

// The case table runs on the file and on the server with the same expected rows.
class Statements : public ShopFixture,
                   public ::testing::WithParamInterface<std::tuple<Engine, StatementCase>> {
protected:
    // The engine is the first half of the parameter. For the server, SKIP_WITHOUT_SERVER is
    // reached before setUpOn builds the shop database on that engine.
    void SetUp() override {
        if (std::get<0>(GetParam()) == Engine::Server) SKIP_WITHOUT_SERVER();
        setUpOn(std::get<0>(GetParam()));
    }
};

// Each instance is named by an engine prefix followed by the identifier made from the case name.
// One case therefore yields "File_…" and "Server_…", and the two engines never share a test name.
struct EngineAndCaseName {
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Engine, StatementCase>>& info) const {
        return (std::get<0>(info.param) == Engine::Server ? "Server_" : "File_") +
               CaseName::identifier(std::get<1>(info.param).name);
    }
};

// All four waybills are posted, in order 1 to 4, before the statement runs, so every expected row
// reflects the state after all of them. The Journal column frest, for instance, holds what each
// line left, and that depends on this order.
TEST_P(Statements, GiveTheirRows) {
    const StatementCase& c = std::get<1>(GetParam());
    post(1);
    post(2);
    post(3);
    post(4);
    // One map serves every case. "fin" is the last second of 31 March, so a waybill dated that day
    // with a time of day still satisfies data <= :fin.
    const sql::Params params{{QStringLiteral("start"), QDate(2024, 3, 1)},
                             {QStringLiteral("fin"), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59))},
                             {QStringLiteral("idnakl"), 1},
                             {QStringLiteral("komu"), 3},
                             {QStringLiteral("idbuyer"), 3},
                             {QStringLiteral("date1"), QDate(2024, 3, 1)},
                             {QStringLiteral("date2"), QDate(2024, 3, 31)}};
    const QString jet = QString::fromUtf8(c.jet);
    sql::Params used;
    // Only the parameters whose ":name" occurs in the text are passed, found by a substring match.
    // A statement without placeholders gets an empty Params, and one with :komu gets just that
    // key.
    for (auto it = params.begin(); it != params.end(); ++it)
        if (jet.contains(u':' + it.key())) used.insert(it.key(), it.value());
    // The rendered result must equal the expected string exactly, and the case name is streamed
    // into the failure message.
    EXPECT_EQ(render(db->select(jet, used)).toStdString(), std::string(c.rows)) << c.name;
}

// Expected strings hold dates as day counts, with the time of day as the fraction. Waybill 1 has
// data 45352, which str() shows as 01.03.2024. Waybill 2 has 45352.6, and 0.6 × 24 h = 14:24, the
// time seen in the movements case. Sums can be checked by hand: "totals without a filter" gives
// 224 = 3 × 8 nails + 100 × 2 hammers, the filtered totals give 24 = 3 × 8 and 12 = 1.5 × 8 with ∅
// for the nails' empty rest2, and the rounded waybill total gives 21 = 3 × 3 + 4 × 3.
const StatementCase kStatementCases[] = {
    StatementCase{"stock after posting every kind",
                  "select idgoods, rest1, rest2, price, zak, ided, catnomer from Goods order by idgoods",
                  // receipt +5 nails (price 3, unit 1, G-2) and +1 hammer; retail sale 3+4 nails;
                  // sale of 1 hammer from the shop; transfer 2 hammers warehouse → shop
                  "1|8|∅|3|1.5|1|G-2;2|2|3|100|60|1|M-7;3|0|0|50|30|1|∅"},
    StatementCase{"every line keeps the stock it left", "select idoper, frest from Journal order by idoper",
                  "1|15;2|1;3|8;4|8;5|0;6|3"},
    StatementCase{
        "goods of the catalogue with their codes as text",
        R"(select *, str([idgoods]) as ID, [idgoods] & "  " & [mark] as IDmark from Goods where not hidden order by mark)",
        "1|2|G-2|Гвоздь|1|3|1.5|8|∅|0|0|0| 1|1  Гвоздь;2|1|M-7|Молоток|1|100|60|2|3|0|-1|0| 2|2  "
        "Молоток"},
    StatementCase{
        "sections with trailing comma",
        R"(select idgoods, mark from Goods where not hidden  and  (idtype in(2,1,))  order by mark)",
        "1|Гвоздь;2|Молоток"},
    StatementCase{"goods list with the empty choice",
                  "select idgoods, mark, [idgoods] & \"\" as ID  from Goods order by idgoods "
                  "union select null, null, \"\" as ID from Goods",
                  "∅|∅|;1|Гвоздь|1;2|Молоток|2;3|Клей|3"},
    StatementCase{"totals of the catalogue with a filter",
                  "select Count(idgoods), Sum(price*rest1),Sum(zak*rest1), Sum(zak*rest2) from Goods "
                  "where not hidden  "
                  "and ((mark Like '%ГВО%') and (idgoods in (select idgoods from Goods where "
                  "str([idgoods]) Like '%1%')))",
                  "1|24|12|∅"},
    StatementCase{"totals without a filter",
                  "select Count(idgoods), Sum(price*rest1) from Goods where (hidden=false) ", "2|224"},
    StatementCase{
        "price tags repeated by a TOP cross join",
        R"(select j.idgoods, g.mark, g.idgoods & "  " & g.mark as IDmark, g.ided,g.price,j.idnakl from (Goods g inner join Journal j on g.idgoods=j.idgoods) , (select TOP 2 gg.idgoods from Goods gg) where j.idnakl=:idnakl order by g.mark)",
        "1|Гвоздь|1  Гвоздь|1|3|1;1|Гвоздь|1  Гвоздь|1|3|1;2|Молоток|2  Молоток|1|100|1;2|Молоток|2  "
        "Молоток|1|100|1"},
    StatementCase{
        "journal of waybills of March",
        "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Rekvizit.nik AS otkogo, Owner.owner "
        "AS komu, Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner INNER JOIN (Rekvizit INNER JOIN "
        "Naklad ON Rekvizit.idr = Naklad.otkogo) ON Owner.idow = Naklad.komu) ON Kind.idk = Naklad.idk "
        "WHERE  (Rekvizit.special=2) AND (Naklad.idk=1)  and ((Naklad.data >=datevalue('01.03.2024')) "
        "and (Naklad.data <datevalue('01.04.2024'))) union "
        "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, "
        "IIF(Naklad.komu > 0, Rekvizit.nik,'Розница') as komu, Naklad.idprsn as idprsn FROM Kind INNER "
        "JOIN (Owner RIGHT JOIN (Naklad LEFT JOIN Rekvizit ON Naklad.komu = Rekvizit.idr) ON Owner.idow "
        "= Naklad.otkogo) ON Kind.idk = Naklad.idk WHERE (Naklad.idk=2)  and ((Naklad.data "
        ">=datevalue('01.03.2024')) and (Naklad.data <datevalue('01.04.2024'))) union "
        "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner_1.owner AS otkogo, Owner.owner "
        "AS komu, Naklad.idprsn as idprsn FROM Kind INNER JOIN (Owner AS Owner_1 INNER JOIN (Owner INNER "
        "JOIN Naklad ON Owner.idow = Naklad.komu) ON Owner_1.idow = Naklad.otkogo) ON Kind.idk = "
        "Naklad.idk WHERE (Naklad.idk=5)  and ((Naklad.data >=datevalue('01.03.2024')) and (Naklad.data "
        "<datevalue('01.04.2024'))) union "
        "SELECT Naklad.data, Naklad.idnakl, Kind.kind, Naklad.done, Owner.owner AS otkogo, Rekvizit.nik "
        "AS komu, Naklad.idprsn AS idprsn FROM (Kind INNER JOIN (Owner INNER JOIN Naklad ON Owner.idow = "
        "Naklad.otkogo) ON Kind.idk = Naklad.idk) LEFT JOIN Rekvizit ON Naklad.komu = Rekvizit.idr WHERE "
        "(((Naklad.idk)=8))  and ((Naklad.data >=datevalue('01.03.2024')) and (Naklad.data "
        "<datevalue('01.04.2024'))) ORDER BY Naklad.data, Naklad.idnakl",
        "45352|1|Приход|-1|Гвоздь-опт|Магазин|0;45352.6|2|Продажа|-1|Магазин|Розница|0;45353.5|3|Продажа|"
        "-1|Магазин|Петров|0"},
    StatementCase{"date tree of the journal",
                  "select distinct Year(data),Month(data), Day(data) from Naklad where not data is null",
                  "2024|3|1;2024|3|2;2024|4|1"},
    StatementCase{
        "goods movements of a period",
        R"(select str(n.data) & "     " & str(j.saletime) as data, n.idnakl, k.kind, sum(j.amount) as amount, j.price,j.frest, j.idgoods, j.idoper from (Naklad n inner join Journal j on n.idnakl = j.idnakl) inner join Kind k on n.idk = k.idk where (n.data >= datevalue('01.03.2024')) and (n.data <= datevalue('02.03.2024')) and (n.done) and j.idgoods in(1,) group by n.data, j.saletime, n.idnakl, k.kind, j.price, j.frest, j.idgoods, j.idoper order by n.data, j.saletime, n.idnakl)",
        "01.03.2024     05.03.2024 10:15:00|1|Приход|5|3|15|1|1;"
        "01.03.2024 14:24:00     05.03.2024 10:15:00|2|Продажа|3|3|8|1|3;"
        "01.03.2024 14:24:00     05.03.2024 10:15:00|2|Продажа|4|3|8|1|4"},
    StatementCase{
        "movement master list",
        R"(select idgoods, [idgoods] & "   " & [mark] as mark from Goods where idgoods in(2,1,) order by mark)",
        "1|1   Гвоздь;2|2   Молоток"},
    StatementCase{"waybill total rounded line by line",
                  R"(select Sum(Format((price*amount),"0.00")) from Journal where idnakl=2)", "21"},
    StatementCase{"printed waybill header of a retail sale",
                  "select n.idnakl as idnakl, n.data as datan, IIF(IsNull(r.name), r.nik, r.name) as "
                  "name from Naklad n inner join Rekvizit r on n.komu = r.idr  where (n.idnakl=3) and "
                  "(r.special = 3) and (n.idk = 2) union select idnakl as idnakl, data as "
                  "datan,'Розница' as name from Naklad where (idnakl=3) and (komu = 0) and (idk = 2)",
                  "3|45353.5|Петров"},
    StatementCase{
        "lines of the printed waybill",
        "select g.mark,e.ed,j.amount,j.price,j.price*j.amount as onsum from (Goods g inner join Edizm e "
        "on g.ided=e.ided) inner join Journal j on g.idgoods=j.idgoods where j.idnakl=1",
        "Гвоздь|шт|5|3|15;Молоток|шт|1|100|100"},
    StatementCase{
        "cash sales of a period",
        "select Sum(j.amount * j.price) from Journal j inner join Naklad n on j.idnakl = n.idnakl where "
        "(n.data >= :start) and (n.data <= :fin) and (n.komu = 0) and (n.idk = 2) and n.done",
        "21"},
    StatementCase{"non-cash sales margin",
                  "select Sum(j.amount * (j.price - j.zak)) from Journal j inner join Naklad n on "
                  "j.idnakl = n.idnakl where (n.data >= :start) and (n.data <= :fin) and (n.komu > 0) "
                  "and (n.idk = 2) and n.done",
                  "50"},
    StatementCase{"expenses of a period",
                  "select Sum(suma) from Charges where (data >= :start) and (data <= :fin)", "1500"},
    StatementCase{"expenses of a month by name",
                  "select name, Sum(suma) as suma from Charges where data >= datevalue('01.03.2024') and "
                  "data <= datevalue('31.03.2024') group by name",
                  "Аренда|1500"},
    StatementCase{"unbilled shipments of a buyer",
                  "select n.data, n.idnakl, j.idgoods, j.amount, j.price, j.idaccnt, j.idoper from "
                  "Naklad n  inner join Journal j on n.idnakl = j.idnakl where (n.idk = 2) and (n.komu "
                  "=:komu) and ((j.idaccnt = 0) or (IsNull(j.idaccnt))) and (n.done = True)",
                  "45353.5|3|2|1|110|0|5"},
    StatementCase{"buyers shipped and not billed",
                  "select n.komu as idbyr, Sum(j.price * j.amount) as totsum from Naklad n inner join "
                  "Journal j on n.idnakl = j.idnakl where (n.idk = 2) and n.done and (n.komu > 0) and "
                  "((j.idaccnt = 0) Or (j.idaccnt Is Null)) group by n.komu",
                  "3|110"},
    StatementCase{"kinds of the waybill header",
                  "select idr as id, nik as name from Rekvizit where special = 3 union select 0 as "
                  "id,'Розница' as name from Rekvizit  order by name",
                  "3|Петров;0|Розница"},
    StatementCase{
        "order export with Cyrillic aliases",
        R"(select tname as тип, mark as название,catnomer as [номер по каталогу], Format(zak,"0.00") as закупка,sold as заказ from ZakazExlExport)",
        ""},
    StatementCase{"server time", "select Count(*) from SrvrTime where servertime > Date() - 1", "1"},
    StatementCase{"distinct rows come sorted", "select distinct Month(data) as m from Charges", "3;4"}};

// Combine runs every case of the table once on the file and once on the server, with the same
// expected rows. EngineAndCaseName keeps the two runs apart by name.
INSTANTIATE_TEST_SUITE_P(Shop, Statements,
                         ::testing::Combine(::testing::Values(Engine::File, Engine::Server),
                                            ::testing::ValuesIn(kStatementCases)),
                         EngineAndCaseName());

// The shop's other statements, on both engines.
class ShopStatements : public ShopFixture, public ::testing::WithParamInterface<Engine> {
protected:
    // The order is the same as in Statements: the server check comes before setUpOn builds the
    // database.
    void SetUp() override {
        if (GetParam() == Engine::Server) SKIP_WITHOUT_SERVER();
        setUpOn(GetParam());
    }
};

// The delete at the start empties the work table, so the rows read back are just the two inserted
// here. "order by id" returns them in insertion order: first the header row carrying only tname
// and idtype, then the goods of section 2. The columns come back under their Cyrillic aliases, and
// Format writes the decimal comma, as in "2,00". The closing delete reports 2 affected rows and
// leaves the table empty again.
TEST_P(ShopStatements, WorkTablesAreFilledAndEmptied) {
    db->execute(QStringLiteral("delete * from ZakazExlExport"));
    db->execute(QStringLiteral(
        "insert into ZakazExlExport(tname,mark,catnomer,zak,sold,rest,idtype) select 'Гвозди' as tname, "
        "null as mark,null as catnomer, null as zak, null as sold, null as rest,2 as idtype"));
    db->execute(QStringLiteral(
        "insert into ZakazExlExport(mark,catnomer,zak,sold,idtype) select mark,catnomer,price,0,idtype "
        "from Goods where not hidden and (idtype=2) order by mark"));
    const sql::ResultSet r =
        db->select(QStringLiteral("select tname as тип, mark as название,catnomer as [номер по каталогу], "
                                  "Format(zak,\"0.00\") as закупка,sold as "
                                  "заказ from ZakazExlExport order by id"));
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("тип"), QStringLiteral("название"),
                                      QStringLiteral("номер по каталогу"), QStringLiteral("закупка"),
                                      QStringLiteral("заказ")}));
    EXPECT_EQ(render(r), QStringLiteral("Гвозди|∅|∅|∅|∅;∅|Гвоздь|G-1|2,00|0"));
    EXPECT_EQ(db->execute(QStringLiteral("delete * from ZakazExlExport")), 2);
}

// Only waybill 2 is posted, and its date is moved to one day before Now() so that the stored query
// QWSold, executed by its name alone, counts it. WSold and Goods.sold are cleared first, so only
// this run's figures count. Goods 1 ends with 14 = 2 × 7, seven being the 3 + 4 nails of waybill
// 2. Goods 2 keeps the 0 set by the reset.
TEST_P(ShopStatements, OrderPlanningReadsWeeklySalesThroughTheStoredQuery) {
    post(2);
    db->execute(QStringLiteral("update Naklad set data = Now() - 1 where idnakl = 2"));
    db->execute(QStringLiteral("delete * from WSold"));
    db->execute(QStringLiteral("update Goods set sold=0"));
    db->execute(QStringLiteral("QWSold"));
    db->execute(
        QStringLiteral("update Goods g inner join WSold w on g.idgoods=w.idgoods  set g.sold=w.maxamount*2"));
    EXPECT_EQ(db->scalar(QStringLiteral("select sold from Goods where idgoods=1")).toDouble(), 14.0);
    EXPECT_EQ(db->scalar(QStringLiteral("select sold from Goods where idgoods=2")).toDouble(), 0.0);
}

// The doubled apostrophe in the literal is stored as one, and lastInsertId is read right after the
// insert to get the new section's key. Goods are moved to the new section before section 1 is
// deleted, so the count under the new key is 2. The in-lists end with a comma, and the repriced
// lines are compared through Format to two places. execute returns the number of affected rows, so
// the last update must match none: its rest condition excludes goods 1.
TEST_P(ShopStatements, SectionsAndCounterpartiesAreEdited) {
    db->execute(QStringLiteral("insert into Types(prnt, name) values(0,'Кра''ски')"));
    const qint64 id = db->lastInsertId();
    EXPECT_EQ(db->scalar(QStringLiteral("select name from Types where idtype = %1").arg(id)).toString(),
              QStringLiteral("Кра'ски"));
    db->execute(QStringLiteral("update Goods set idtype = %1 where idtype=1").arg(id));
    db->execute(QStringLiteral("delete * from Types where idtype=1"));
    EXPECT_EQ(db->scalar(QStringLiteral("select Count(*) from Goods where idtype = %1").arg(id)).toInt(), 2);
    db->execute(QStringLiteral("update Journal set idaccnt = 7 where idoper in (5,6,)"));
    db->execute(QStringLiteral("update Journal set price=price*1.1 where idnakl=4"));
    EXPECT_EQ(
        render(db->select(QStringLiteral(
            "select idaccnt, Format(price,\"0.00\") from Journal where idoper in(5,6,) order by idoper"))),
        QStringLiteral("7|110,00;7|110,00"));
    db->execute(QStringLiteral("delete * from Rekvizit where idr=2"));
    EXPECT_EQ(db->scalar(QStringLiteral("select Count(*) from Rekvizit")).toInt(), 2);
    EXPECT_EQ(db->execute(QStringLiteral(
                  "update Goods set hidden = true where idgoods =1 and (rest1=0 and rest2=0)")),
              0);
}

// Two workstations post the same sale at once, twenty times: each sale is posted by one of them, the
// stock falls by each sale once, and the stock value is recorded once per posting.
TEST_F(ServerShopFixture, RacingWorkstationsPostEachWaybillOnce) {
    // openAnother gives a second server session, and postOn(second, …) posts through it. The two
    // posts of each race therefore go through separate connections. won counts the races each
    // session won.
    const std::unique_ptr<sql::PgEngine> secondSession = server_->openAnother();
    ShopDbOn<sql::PgEngine> second(*secondSession);
    int won[2] = {0, 0};
    for (int race = 0; race < 20; ++race) {
        // Each race uses a fresh waybill number from 100 upward. The waybill is created unposted
        // (done false) with one line selling one unit of goods 2 at 100, so every race posts a
        // different waybill.
        const int idnakl = 100 + race;
        db->execute(
            QStringLiteral("insert into Naklad(idnakl, data, idow, otkogo, komu, idk, done) values(%1, "
                           "45360, 1, 1, 0, 2, false)")
                .arg(idnakl));
        db->execute(QStringLiteral(
                        "insert into Journal(idgoods, amount, price, zak, idnakl) values(2, 1, 100, 60, %1)")
                        .arg(idnakl));
        // The other thread posts through the second session while this thread posts through db.
        // Joining before posted[1] is read makes that thread's write visible here, and exactly one
        // of the two calls must report success.
        bool posted[2] = {false, false};
        std::thread other([&] { posted[1] = postOn(second, idnakl); });
        posted[0] = post(idnakl);
        other.join();
        EXPECT_NE(posted[0], posted[1]) << "race " << race;
        // A bool adds 1 for a win and 0 otherwise.
        won[0] += posted[0];
        won[1] += posted[1];
    }
    // Twenty races with one winner each give 20 wins. Goods 2 ends at −20, one unit for each of
    // the 20 postings, RestSuma holds one record per posting, and all twenty waybills are marked
    // done.
    EXPECT_EQ(won[0] + won[1], 20);
    EXPECT_EQ(db->scalar(QStringLiteral("select rest1 from Goods where idgoods = 2")).toDouble(), -20.0);
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from RestSuma")).toInt(), 20);
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from Naklad where idnakl >= 100 and done")).toInt(),
              20);
}

// The two instances are named plainly "File" and "Server".
INSTANTIATE_TEST_SUITE_P(OnEngine, ShopStatements, ::testing::Values(Engine::File, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return std::string(info.param == Engine::Server ? "Server" : "File");
                         });

}  // namespace
