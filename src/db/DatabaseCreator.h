#pragma once

#include <QMap>
#include <QString>

#include "db/SchemaModel.h"
#include "platform/sql/Connection.h"

namespace db {

// Writes new database files. An existing file is never overwritten.
class DatabaseCreator {
public:
    // A new file of the current structure: every table and column, the indexes, the stored
    // queries, the fixed rows and the Version row of the given program version.
    static void createNew(const QString& path, const QString& version);
    // A file of the older structure, as files delivered with earlier versions were: only the base
    // tables without the columns that the upgrade adds, the stock columns still validated as
    // non-negative, no fixed rows and no Version row. The upgrade brings it to the current one.
    static void createOldStructure(const QString& path);

    // CREATE TABLE text of a table; rules maps a column to the condition that validates it.
    static QString createTableSql(const TableDef& table, const QMap<QString, QString>& rules = {});
    static QString createIndexSql(const IndexDef& index);

private:
    using Filler = void (*)(sql::Connection&, const QString&);
    static void writeNewFile(const QString& path, const QString& version, Filler fill);
};

}  // namespace db
