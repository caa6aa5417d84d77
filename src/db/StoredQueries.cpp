/*
 * install creates the SrvrTime view and the statements table, and stores QWSold's statements under
 * step numbers 1, 2, 3… when no row carries that name. run reads the rows back in step order and
 * executes those of one name in a transaction.
 */
#include "db/StoredQueries.h"

#include "db/Schema.h"

namespace db {

namespace {
const QString kQWSold = QStringLiteral("QWSold");
}

void StoredQueries::install(sql::Connection& c) {
    // The view, the table and all the QWSold rows are committed together. commit is reached only
    // when every statement succeeded.
    sql::Transaction t(c);
    c.executeNative(Schema::srvrTimeViewSql());
    c.executeNative(Schema::storedQueriesTableSql());
    // Any row whose name matches QWSold, ignoring case, counts as present. Its steps are then left
    // as the file has them, even when Schema::qwsoldStatements has changed.
    if (!contains(c, kQWSold)) {
        const QStringList steps = Schema::qwsoldStatements();
        for (int i = 0; i < steps.size(); ++i)
            c.execute(QStringLiteral(
                          "insert into StoredQueries (name, step, statement) values (:name, :step, :text)"),
                      {{QStringLiteral("name"), kQWSold},
                       {QStringLiteral("step"), i + 1},
                       {QStringLiteral("text"), steps[i]}});
    }
    t.commit();
}

// Reads every name and compares them here, so the match ignores case whatever the engine's own
// comparison does.
bool StoredQueries::contains(sql::Connection& c, const QString& name) {
    const sql::ResultSet r = c.select(QStringLiteral("select name from StoredQueries"));
    for (const QVariantList& row : r.rows)
        if (row.value(0).toString().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void StoredQueries::run(sql::Connection& c, const QString& name) {
    // Rows are read in step order and filtered by name in the loop, so the statements of one name
    // keep their order. Example: steps 1, 2 and 3 of QWSold run in that sequence.
    const sql::ResultSet r =
        c.select(QStringLiteral("select name, statement from StoredQueries order by step"));
    QStringList statements;
    for (const QVariantList& row : r.rows)
        if (row.value(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            statements << row.value(1).toString();
    if (statements.isEmpty())
        throw sql::EDatabaseError(QStringLiteral("Запрос «%1» не найден в базе данных").arg(name));
    // Each statement goes through executeNative, in the engine's own dialect. commit is reached
    // only after the last statement succeeds.
    sql::Transaction t(c);
    for (const QString& s : statements) c.executeNative(s);
    t.commit();
}

}  // namespace db
