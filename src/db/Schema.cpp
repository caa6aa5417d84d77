/*
 * Describes the program's database structure: the tables with their columns, the indexes, the
 * fixed rows of Kind, Owner and DolgText, and native SQL for the server-time view, the stored
 * statements table and the weekly sales figure. Tables and indexes are built once into
 * function-local statics and handed out by reference. oldStructureTables derives the oldest
 * structure from the full list by dropping each table and column marked as added by the upgrade,
 * and DbFile::open uses that list to tell a file of the program from another program's database.
 */
#include "db/Schema.h"

namespace db {

namespace {

// A column present since the oldest structure; the size stays 0 unless given, and only Text
// columns are given one here.
ColumnDef col(const char* name, ColType type, int size = 0) {
    return ColumnDef{QString::fromLatin1(name), type, size, false};
}
// A column the upgrade adds to an older table; oldStructureTables leaves it out of the copy it
// builds.
ColumnDef added(const char* name, ColType type, int size = 0) {
    return ColumnDef{QString::fromLatin1(name), type, size, true};
}

// The push order is the order tables() and oldStructureTables() return. The last field of each
// entry marks a table added by the upgrade; the nine marked false (Goods, Types, Edizm, Owner,
// Kind, Naklad, Journal, Rekvizit, WSold) form the old structure, so a file lacking some of them
// is refused as missing tables, and one lacking all nine as another program's file.
std::vector<TableDef> buildTables() {
    using T = ColType;
    std::vector<TableDef> t;
    // Without the upgrade columns chk and sold, the old Goods has ten columns, idgoods through
    // hidden.
    t.push_back({QStringLiteral("Goods"),
                 {col("idgoods", T::Counter), col("idtype", T::Integer), col("catnomer", T::Text, 100),
                  col("mark", T::Text, 255), col("ided", T::Integer), col("price", T::Float),
                  col("zak", T::Float), col("rest1", T::Float), col("rest2", T::Float),
                  col("hidden", T::YesNo), added("chk", T::YesNo), added("sold", T::Single)},
                 false});
    t.push_back({QStringLiteral("Types"),
                 {col("idtype", T::Counter), col("prnt", T::Integer), col("name", T::Text, 100)},
                 false});
    t.push_back({QStringLiteral("Edizm"), {col("ided", T::Counter), col("ed", T::Text, 50)}, false});
    t.push_back({QStringLiteral("Owner"), {col("idow", T::Counter), col("owner", T::Text, 50)}, false});
    t.push_back({QStringLiteral("Kind"), {col("idk", T::Counter), col("kind", T::Text, 255)}, false});
    // idk holds a Kind id and done a posted flag; the weekly sales statement reads both (n.idk =
    // 2, n.done <> 0). done, idprsn and notes come with the upgrade.
    t.push_back({QStringLiteral("Naklad"),
                 {col("idnakl", T::Counter), col("data", T::Date), col("idow", T::Integer),
                  col("otkogo", T::Integer), col("komu", T::Integer), col("idk", T::Integer),
                  added("done", T::YesNo), added("idprsn", T::Integer), added("notes", T::Text, 255)},
                 false});
    // Upgrade columns sit between old ones here (ided before catnomer), so the old column list is
    // not a prefix of this one.
    t.push_back({QStringLiteral("Journal"),
                 {col("idoper", T::Counter), col("idgoods", T::Integer), col("amount", T::Float),
                  col("price", T::Float), col("zak", T::Float), col("frest", T::Float),
                  col("idnakl", T::Integer), added("ided", T::Integer), col("catnomer", T::Text, 255),
                  added("idsl", T::Integer), added("saletime", T::Date), added("idaccnt", T::Integer)},
                 false});
    t.push_back({QStringLiteral("Rekvizit"),
                 {col("idr", T::Counter), col("name", T::Text, 255), col("nik", T::Text, 50),
                  col("okpo", T::Text, 50), col("rs", T::Text, 50), col("svid", T::Text, 50),
                  col("inn", T::Text, 50), col("adr", T::Text, 255), col("tel", T::Text, 255),
                  col("mfo", T::Text, 50), col("bank", T::Text, 255), added("special", T::Integer),
                  added("gosreg", T::Text, 255), added("note", T::Memo)},
                 false});
    t.push_back({QStringLiteral("Person"), {col("idprsn", T::Counter), col("name", T::Text, 255)}, true});
    t.push_back(
        {QStringLiteral("Charges"),
         {col("idch", T::Counter), col("data", T::Date), col("name", T::Text, 255), col("suma", T::Single)},
         true});
    t.push_back({QStringLiteral("Platezhka"),
                 {col("idplat", T::Counter), col("data", T::Date), col("otkogo", T::Integer),
                  col("komu", T::Integer), col("suma", T::Single), col("text", T::Text, 255)},
                 true});
    t.push_back({QStringLiteral("Accounts"),
                 {col("idaccnt", T::Counter), col("idbuyer", T::Integer), col("numaccnt", T::Text, 10),
                  col("data", T::Date), col("done", T::YesNo)},
                 true});
    t.push_back({QStringLiteral("AccText"),
                 {col("id", T::Counter), col("idaccnt", T::Integer), col("idgoods", T::Integer),
                  col("mark", T::Text, 255), col("edizm", T::Integer), col("amount", T::Single),
                  col("price", T::Currency)},
                 true});
    t.push_back({QStringLiteral("Payment"),
                 {col("idpmnt", T::Counter), col("idaccnt", T::Integer), col("data", T::Date),
                  col("numpp", T::Text, 10), col("suma", T::Currency)},
                 true});
    // idtrans is a plain Integer, not a Counter: its rows carry the fixed ids -1, 0 and 1 from
    // dolgTextRows.
    t.push_back({QStringLiteral("DolgText"), {col("idtrans", T::Integer), col("trans", T::Text, 50)}, true});
    t.push_back({QStringLiteral("DolgTrans"),
                 {col("id", T::Counter), col("idaccnt", T::Integer), col("idacctrans", T::Integer),
                  col("idtrans", T::Integer), col("suma", T::Currency)},
                 true});
    t.push_back({QStringLiteral("Doveren"),
                 {col("id", T::Counter), col("idaccnt", T::Integer), col("doveren", T::Text, 100),
                  col("person", T::Text, 50)},
                 true});
    t.push_back({QStringLiteral("RestSuma"),
                 {col("idrs", T::Counter), col("idnakl", T::Integer), col("instrestsuma", T::Currency),
                  col("restsuma", T::Currency), col("operdate", T::Date), col("opertime", T::Date)},
                 true});
    // No key column: DbVersion::isCurrent accepts a file when any of its rows matches, so several
    // rows may be kept.
    t.push_back({QStringLiteral("Version"), {col("progversion", T::Text, 50)}, true});
    t.push_back({QStringLiteral("ZakazExlExport"),
                 {col("id", T::Counter), col("idtype", T::Integer), col("tname", T::Text, 50),
                  col("mark", T::Text, 255), col("catnomer", T::Text, 50), col("zak", T::Single),
                  col("sold", T::Single), col("rest", T::Single)},
                 true});
    // WSold belongs to the old structure and is emptied and refilled by qwsoldStatements, one row
    // per article with its largest weekly sale.
    t.push_back({QStringLiteral("WSold"), {col("idgoods", T::Integer), col("maxamount", T::Float)}, false});
    t.push_back({QStringLiteral("Sales"),
                 {col("idsl", T::Counter), col("idprsn", T::Integer), col("idpokup", T::Integer),
                  col("saledata", T::Date), col("saletime", T::Date), col("idkind", T::Integer),
                  col("idnakl", T::Integer), col("idbznl", T::Integer), col("done", T::YesNo)},
                 true});
    t.push_back({QStringLiteral("SaleDetail"),
                 {col("idsd", T::Counter), col("idsl", T::Integer), col("idgoods", T::Integer),
                  col("amount", T::Single), col("price", T::Single)},
                 true});
    return t;
}

}  // namespace

// Built on the first call and never changed afterwards, so the pointers Schema::table returns into
// it stay valid for the whole process.
const std::vector<TableDef>& Schema::tables() {
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

// Builds a fresh vector on each call with copies of the old tables holding only their old columns;
// DbFile::open compares its size with the count of missing table names to spot another program's
// file.
std::vector<TableDef> Schema::oldStructureTables() {
    std::vector<TableDef> result;
    for (const TableDef& t : tables()) {
        if (t.addedByUpgrade) continue;
        TableDef old{t.name, {}, false};
        for (const ColumnDef& c : t.columns)
            if (!c.addedByUpgrade) old.columns.push_back(c);
        result.push_back(std::move(old));
    }
    return result;
}

// Names match exactly, letter case included: "goods" gives null, although the base-table check of
// DbFile compares names in lower case.
const TableDef* Schema::table(const QString& name) {
    for (const TableDef& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

// Each entry is one index on one column: its name, its table, its column. The weekly sales
// statement finds the waybills of the period through ixNakladData and their lines through
// ixJournalIdnakl.
const std::vector<IndexDef>& Schema::indexes() {
    static const std::vector<IndexDef> indexes{
        {QStringLiteral("ixJournalIdnakl"), QStringLiteral("Journal"), QStringLiteral("idnakl")},
        {QStringLiteral("ixJournalIdgoods"), QStringLiteral("Journal"), QStringLiteral("idgoods")},
        {QStringLiteral("ixNakladData"), QStringLiteral("Naklad"), QStringLiteral("data")},
        {QStringLiteral("ixGoodsIdtype"), QStringLiteral("Goods"), QStringLiteral("idtype")},
        // The stock-sum history finds a posting's row by its moment (operdate, then opertime).
        {QStringLiteral("ixRestSumaOperdate"), QStringLiteral("RestSuma"), QStringLiteral("operdate")},
    };
    return indexes;
}

// Positions are ids in new files: inserting a name here shifts the id of every name after it, and
// the weekly sales statement counts Kind 2, the second name, as a sale.
const QStringList& Schema::kindNames() {
    static const QStringList names{QStringLiteral("Приход"),     QStringLiteral("Продажа"),
                                   QStringLiteral("Переучет"),   QStringLiteral("Исправление"),
                                   QStringLiteral("Переброска"), QStringLiteral("Возврат"),
                                   QStringLiteral("Брак"),       QStringLiteral("Возврат поставщику")};
    return names;
}

// In a new file the first name gets Owner id 1 and the second id 2.
const QStringList& Schema::ownerNames() {
    static const QStringList names{QStringLiteral("Магазин"), QStringLiteral("Склад")};
    return names;
}

// Unlike kinds and owners, these ids are given here and do not follow the position: -1, 0 and 1 go
// into DolgText.idtrans as they stand.
const std::vector<Schema::DolgTextRow>& Schema::dolgTextRows() {
    static const std::vector<DolgTextRow> rows{
        {-1, QStringLiteral("остаток")}, {0, QStringLiteral("<нет данных>")}, {1, QStringLiteral("долг")}};
    return rows;
}

// Uses the same day scale as the Date columns it is compared with in qwsoldStatements; noon on
// 1899-12-31 gives 1.5. IF NOT EXISTS lets the statement run again on a file that already has the
// view.
QString Schema::srvrTimeViewSql() {
    // Day number since 1899-12-30 with the local time of day as the fraction.
    return QStringLiteral(
        "CREATE VIEW IF NOT EXISTS \"SrvrTime\" AS SELECT "
        "julianday('now','localtime') - julianday('1899-12-30') AS servertime");
}

// The key of name and step lets one named statement be split into numbered steps, and no name can
// hold the same step twice.
QString Schema::storedQueriesTableSql() {
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"StoredQueries\" (\"name\" TEXT(64) NOT NULL, \"step\" INTEGER NOT "
        "NULL, "
        "\"statement\" TEXT NOT NULL, PRIMARY KEY (\"name\", \"step\"))");
}

// Week numbers come from casting the day difference, which truncates: now at 45000.5 and a waybill
// dated 44990.0 differ by 10.5 days, 1.5 weeks, hence week 1. The window is n.data > now -
// kWeeklySalesWeeks * 7, so a waybill exactly that many days old is left out, and the having
// clause drops articles whose largest weekly sum is not above 0.
QStringList Schema::qwsoldStatements() {
    // The weekly figure of an article is the largest quantity it sold in one week over the last
    // weeks: posted sales only, week 0 being the last seven days up to now. Articles that sold
    // nothing in that time get no row (their need stays 0). The waybills of the period are found
    // by date first and their lines by waybill, so a large journal stays fast.
    const QString statement =
        QStringLiteral(
            "insert into WSold (idgoods, maxamount) "
            "select s.idgoods, max(s.weekamount) from "
            "(select j.idgoods as idgoods, cast((t.now - n.data) / 7 as integer) as week, "
            "sum(j.amount) as weekamount "
            "from (select servertime as now from SrvrTime) t "
            "cross join Naklad n "
            "inner join Journal j on j.idnakl = n.idnakl "
            "where n.data > t.now - %1 and n.data <= t.now and n.idk = 2 and n.done <> 0 "
            "group by j.idgoods, cast((t.now - n.data) / 7 as integer)) s "
            "where s.idgoods is not null "
            "group by s.idgoods having max(s.weekamount) > 0")
            .arg(kWeeklySalesWeeks * 7);
    // The delete comes first so that WSold holds only the rows of this run; the two statements are
    // returned as separate steps for the caller to run in that order.
    return {QStringLiteral("delete from WSold"), statement};
}

// The server dialect gets trunc and a :: cast in place of SQLite's cast. replace changes every
// occurrence, in the select list and in the group by alike, so the grouping still matches the
// selected week number; the delete step stays as it is.
QStringList Schema::qwsoldServerStatements() {
    QStringList steps = qwsoldStatements();
    steps[1].replace(QStringLiteral("cast((t.now - n.data) / 7 as integer)"),
                     QStringLiteral("trunc((t.now - n.data) / 7)::integer"));
    return steps;
}

}  // namespace db
