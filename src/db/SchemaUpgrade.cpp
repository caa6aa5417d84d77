/*
 * Brings a file of the older structure up to the current one. The fixed step list is applied
 * through SchemaCatalog, then the indexes, the money rounding, the stock value trigger and the
 * stored queries; after that come the rows that must exist. Every step skips what is already
 * there, so a partly upgraded file can be run again. The first failure stops the run with false.
 */
#include "db/SchemaUpgrade.h"

#include "db/DbFile.h"
#include "db/FileChecks.h"
#include "db/Schema.h"
#include "db/SchemaCatalog.h"
#include "db/StockValueRecord.h"
#include "db/StoredQueries.h"

namespace db {

namespace {

using T = ColType;
using S = SchemaUpgrade::Step;

S field(const char* table, const char* name, ColType type, int size = 0) {
    return S{S::AddField, QString::fromLatin1(table), QString::fromLatin1(name), type, size};
}
S table(const char* table, const char* name, ColType type, int size = 0) {
    return S{S::AddTable, QString::fromLatin1(table), QString::fromLatin1(name), type, size};
}
S noRule(const char* table, const char* name) {
    return S{S::RemoveValidationRule, QString::fromLatin1(table), QString::fromLatin1(name), T::Integer, 0};
}

// Each table's AddTable step comes before its AddField steps, since those need the table.
// ZakazExlExport gets its counter id through AddField, so that table is rebuilt and its existing
// rows are numbered in order.
std::vector<S> buildSteps() {
    return {
        field("Goods", "chk", T::YesNo),
        field("Goods", "sold", T::Single),
        field("Goods", "hidden", T::YesNo),
        noRule("Goods", "rest1"),
        noRule("Goods", "rest2"),
        field("Naklad", "done", T::YesNo),
        field("Naklad", "idprsn", T::Integer),
        field("Naklad", "notes", T::Text, 255),
        field("Rekvizit", "special", T::Integer),
        field("Rekvizit", "gosreg", T::Text, 255),
        field("Rekvizit", "note", T::Memo),
        table("Sales", "idsl", T::Counter),
        field("Sales", "idprsn", T::Integer),
        field("Sales", "idpokup", T::Integer),
        field("Sales", "saledata", T::Date),
        field("Sales", "saletime", T::Date),
        field("Sales", "idkind", T::Integer),
        field("Sales", "idnakl", T::Integer),
        field("Sales", "idbznl", T::Integer),
        field("Sales", "done", T::YesNo),
        table("SaleDetail", "idsd", T::Counter),
        field("SaleDetail", "idsl", T::Integer),
        field("SaleDetail", "idgoods", T::Integer),
        field("SaleDetail", "amount", T::Single),
        field("SaleDetail", "price", T::Single),
        field("Journal", "ided", T::Integer),
        field("Journal", "idsl", T::Integer),
        field("Journal", "saletime", T::Date),
        field("Journal", "idaccnt", T::Integer),
        table("ZakazExlExport", "tname", T::Text, 50),
        field("ZakazExlExport", "mark", T::Text, 255),
        field("ZakazExlExport", "catnomer", T::Text, 50),
        field("ZakazExlExport", "zak", T::Single),
        field("ZakazExlExport", "sold", T::Single),
        field("ZakazExlExport", "rest", T::Single),
        field("ZakazExlExport", "id", T::Counter),
        field("ZakazExlExport", "idtype", T::Integer),
        table("Charges", "idch", T::Counter),
        field("Charges", "data", T::Date),
        field("Charges", "name", T::Text, 255),
        field("Charges", "suma", T::Single),
        table("Platezhka", "idplat", T::Counter),
        field("Platezhka", "data", T::Date),
        field("Platezhka", "otkogo", T::Integer),
        field("Platezhka", "komu", T::Integer),
        field("Platezhka", "suma", T::Single),
        field("Platezhka", "text", T::Text, 255),
        table("Person", "idprsn", T::Counter),
        field("Person", "name", T::Text, 255),
        table("Accounts", "idaccnt", T::Counter),
        field("Accounts", "idbuyer", T::Integer),
        field("Accounts", "numaccnt", T::Text, 10),
        field("Accounts", "data", T::Date),
        field("Accounts", "done", T::YesNo),
        table("AccText", "id", T::Counter),
        field("AccText", "idaccnt", T::Integer),
        field("AccText", "idgoods", T::Integer),
        field("AccText", "mark", T::Text, 255),
        field("AccText", "edizm", T::Integer),
        field("AccText", "amount", T::Single),
        field("AccText", "price", T::Currency),
        table("Payment", "idpmnt", T::Counter),
        field("Payment", "idaccnt", T::Integer),
        field("Payment", "data", T::Date),
        field("Payment", "numpp", T::Text, 10),
        field("Payment", "suma", T::Currency),
        table("DolgText", "idtrans", T::Integer),
        field("DolgText", "trans", T::Text, 50),
        table("DolgTrans", "id", T::Counter),
        field("DolgTrans", "idaccnt", T::Integer),
        field("DolgTrans", "idacctrans", T::Integer),
        field("DolgTrans", "idtrans", T::Integer),
        field("DolgTrans", "suma", T::Currency),
        table("Doveren", "id", T::Counter),
        field("Doveren", "idaccnt", T::Integer),
        field("Doveren", "doveren", T::Text, 100),
        field("Doveren", "person", T::Text, 50),
        table("RestSuma", "idrs", T::Counter),
        field("RestSuma", "idnakl", T::Integer),
        field("RestSuma", "instrestsuma", T::Currency),
        field("RestSuma", "restsuma", T::Currency),
        field("RestSuma", "operdate", T::Date),
        field("RestSuma", "opertime", T::Date),
        table("Version", "progversion", T::Text, 50),
    };
}

}  // namespace

const std::vector<SchemaUpgrade::Step>& SchemaUpgrade::steps() {
    // Built once, on first use.
    static const std::vector<Step> steps = buildSteps();
    return steps;
}

bool SchemaUpgrade::run() {
    // The full check: a damaged index or a page deep in a table passes the check at opening, and the upgrade
    // would then write into a damaged file.
    requireSound(c_);
    // The structure comes first because the fixed rows go into tables such as DolgText and Version
    // that the steps create; && skips the rows when the structure fails.
    return AddTablesAndFields() && AddFixedRows();
}

bool SchemaUpgrade::hasMoneyRounding(sql::Connection& c) {
    try {
        SchemaCatalog catalog(c);
        // True only when every Currency column of the current structure has both rounding
        // triggers; an engine error gives false.
        for (const TableDef& t : Schema::tables())
            for (const ColumnDef& column : t.columns)
                if (column.type == ColType::Currency && !catalog.HasMoneyRounding(t.name, column.name))
                    return false;
        return true;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

bool SchemaUpgrade::hasStockValueTrigger(sql::Connection& c) {
    try {
        // True only when exactly one trigger has that name.
        return c.scalar(
                    QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and name = :n"),
                    {{QStringLiteral("n"), stockValueTriggerName()}})
                   .toInt() == 1;
    } catch (const sql::EDatabaseError&) {
        return false;
    }
}

bool SchemaUpgrade::AddTablesAndFields() {
    SchemaCatalog catalog(c_);
    for (const Step& s : steps()) {
        bool ok = false;
        switch (s.op) {
            case Step::AddField:
                // AddField lets engine errors through, so a refused column leaves run with an
                // exception rather than false.
                ok = catalog.AddField(s.table, s.field, s.type, {}, s.size, false);
                break;
            case Step::AddTable:
                ok = catalog.AddTable(s.table, s.field, s.type, {}, s.size, s.type == ColType::Counter);
                break;
            case Step::RemoveValidationRule:
                ok = catalog.SetValidationRule(s.table, s.field, QString());
                break;
        }
        if (!ok) return false;
    }
    // The files of older versions lack the indexes, the money rounding and may lack the stored
    // queries.
    for (const IndexDef& i : Schema::indexes())
        if (!catalog.EnsureIndex(i)) return false;
    // The Currency columns come from the current structure; the steps above have made the tables
    // and columns that the upgrade adds.
    for (const TableDef& t : Schema::tables())
        for (const ColumnDef& column : t.columns)
            if (column.type == ColType::Currency && !catalog.EnsureMoneyRounding(t.name, column.name))
                return false;
    try {
        c_.executeNative(stockValueTriggerSql());
    } catch (const sql::EDatabaseError&) {
        return false;
    }
    try {
        StoredQueries::install(c_);
    } catch (const sql::EDatabaseError&) {
        return false;
    }
    return true;
}

bool SchemaUpgrade::AddFixedRows() {
    SchemaCatalog catalog(c_);
    for (const QString& kind : Schema::kindNames())
        if (!catalog.AddRowIfMissing(QStringLiteral("Kind"), QStringLiteral("kind"), kind)) return false;
    for (const QString& owner : Schema::ownerNames())
        if (!catalog.AddRowIfMissing(QStringLiteral("Owner"), QStringLiteral("owner"), owner)) return false;
    // Journal rows written before saletime existed get 0 instead of null.
    if (!catalog.ExecInTransaction(QStringLiteral("update Journal set saletime = 0 where saletime Is Null")))
        return false;
    // The rows are matched on idtrans as numbers, and the names are set afterwards by the updates
    // below.
    for (const Schema::DolgTextRow& r : Schema::dolgTextRows())
        if (!catalog.AddRowIfMissing(QStringLiteral("DolgText"), QStringLiteral("idtrans"), r.idtrans))
            return false;
    const QString update = QStringLiteral("update %1 set %2 = %3 where %4");
    const QString conditions[] = {QStringLiteral("idtrans=(-1)"), QStringLiteral("idtrans=0"),
                                  QStringLiteral("idtrans=1")};
    // conditions[i] goes with dolgTextRows()[i], so the rows must come as idtrans -1, 0 and 1 in
    // that order, and there must be no more than three. The names are written again on every run.
    for (size_t i = 0; i < Schema::dolgTextRows().size(); ++i)
        if (!catalog.ExecInTransaction(update.arg(QStringLiteral("DolgText"), QStringLiteral("trans"),
                                                  sqlLiteral(Schema::dolgTextRows()[i].trans),
                                                  conditions[i])))
            return false;
    // A row for an earlier version is kept, so Version gains one row per version.
    return catalog.AddRowIfMissing(QStringLiteral("Version"), QStringLiteral("progversion"), version_);
}

}  // namespace db
