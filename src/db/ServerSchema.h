#pragma once

#include <QString>
#include <QStringList>

#include "db/SchemaModel.h"
#include "platform/sql/PgEngine.h"

namespace db {

// Column type on the server for a column kind of the schema description (see docs/ARCHITECTURE.md:
// money numeric(19,4), Yes/No smallint -1/0, dates the day-number domain jetdate, counters identity).
QString serverType(ColType type, int size);
QString serverColumnDefinition(const QString& name, ColType type, int size);

// The structure of a shop's database on a PostgreSQL server, built from the same description as the
// file (Schema): tables and columns (names in lower case, as the server folds them), indexes, the
// dialect's functions, the stored queries, the stock-value record of every posting, the fixed rows and
// the version. Every statement checks what exists first, and all of it runs in one transaction, so
// the same call creates a new database, upgrades an older one, or changes nothing on a current one.
class ServerSchema {
public:
    // The structure statements, in order.
    static QStringList structureStatements();
    // Creates or upgrades; raises EDatabaseError (nothing changed) when the server refuses, or when
    // the database holds tables of another program.
    static void install(sql::PgEngine& db, const QString& version);
    // True when the database holds the program's tables (Naklad and Version).
    static bool isShopDatabase(sql::PgEngine& db);
    // True when the database has no tables at all (a new, empty database).
    static bool isEmpty(sql::PgEngine& db);
};

}  // namespace db
