/*
 * Builds the SQL text of the posting trigger in two dialects: stockValueTriggerSql for the
 * database file, which takes its name from stockValueTriggerName, and stockValueTriggerServerSql
 * for PostgreSQL. Both insert the same RestSuma row from the same subqueries over Goods and
 * Journal. The server version is a plpgsql function together with the trigger that calls it.
 */
#include "db/StockValueRecord.h"

#include "db/SchemaModel.h"

namespace db {

// The name is quoted with quoteIdent when it goes into the file statement; the server text spells
// the same name in lower case.
QString stockValueTriggerName() {
    return QStringLiteral("Naklad_posted_restsuma");
}

QString stockValueTriggerSql() {
    // Day numbers count from 30.12.1899: julianday() - 2415018.5.
    return QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF done ON Naklad FOR EACH ROW "
               "WHEN NEW.done <> 0 AND (OLD.done IS NULL OR OLD.done = 0) BEGIN "
               "INSERT INTO RestSuma (idnakl, instrestsuma, restsuma, operdate, opertime) "
               "SELECT NEW.idnakl, "
               "round(coalesce((SELECT restsuma FROM RestSuma ORDER BY idrs DESC LIMIT 1) + m.moved, "
               "t.total), 2), "
               "round(t.total, 2), NEW.data, coalesce(m.moment, julianday('now', 'localtime') - 2415018.5) "
               "FROM (SELECT coalesce(sum((coalesce(rest1, 0) + coalesce(rest2, 0)) * coalesce(price, 0)), "
               "0) "
               "AS total FROM Goods) t, "
               "(SELECT max(saletime) AS moment, coalesce(sum(coalesce(amount, 0) * coalesce(price, 0)), 0) "
               "* "
               "CASE NEW.idk WHEN 5 THEN 0 WHEN 2 THEN -1 WHEN 7 THEN -1 WHEN 8 THEN -1 ELSE 1 END AS moved "
               "FROM Journal WHERE idnakl = NEW.idnakl) m; "
               "END")
        .arg(quoteIdent(stockValueTriggerName()));
}

// The ::numeric casts are needed because PostgreSQL's round with a digit count takes numeric, not
// double precision. RETURN NULL is fine because the result of an AFTER row trigger is ignored.
// CREATE OR REPLACE on both the function and the trigger lets the statement run again on a
// database that already has them.
QString stockValueTriggerServerSql() {
    // The same record on the server: a trigger function (the moment, when the lines carry none, is the
    // server's clock).
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION naklad_posted_restsuma() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.done <> 0 AND (OLD.done IS NULL OR OLD.done = 0) THEN "
        "INSERT INTO restsuma (idnakl, instrestsuma, restsuma, operdate, opertime) "
        "SELECT NEW.idnakl, "
        "round(coalesce((SELECT restsuma FROM restsuma ORDER BY idrs DESC LIMIT 1) + m.moved, "
        "t.total)::numeric, 2), "
        "round(t.total::numeric, 2), NEW.data, coalesce(m.moment, jet_now()) "
        "FROM (SELECT coalesce(sum((coalesce(rest1, 0) + coalesce(rest2, 0)) * coalesce(price, 0)), 0) AS "
        "total "
        "FROM goods) t, "
        "(SELECT max(saletime) AS moment, coalesce(sum(coalesce(amount, 0) * coalesce(price, 0)), 0) * "
        "CASE NEW.idk WHEN 5 THEN 0 WHEN 2 THEN -1 WHEN 7 THEN -1 WHEN 8 THEN -1 ELSE 1 END AS moved "
        "FROM journal WHERE idnakl = NEW.idnakl) m; "
        "END IF; RETURN NULL; END $$; "
        "CREATE OR REPLACE TRIGGER naklad_posted_restsuma AFTER UPDATE OF done ON naklad FOR EACH ROW "
        "EXECUTE FUNCTION naklad_posted_restsuma()");
}

}  // namespace db
