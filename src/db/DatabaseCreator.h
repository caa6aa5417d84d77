#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "db/SchemaModel.h"
#include "platform/sql/Connection.h"

namespace db {

// Writes new database files. An existing file is never overwritten, and no file appears at the
// path before it is complete: a new file is built under a temporary name in the same folder and
// moved into place at the end; a failure removes it, and a writer killed half-way leaves at most
// that temporary file, never a file at the path.
class DatabaseCreator {
public:
    using Content = std::function<void(sql::Connection&)>;

    // A new file of the current structure: every table and column, the money rounding, the
    // indexes, the stored queries, the fixed rows and the Version row of the given program
    // version; then content (a demo shop, say) is written into it before it is moved into place.
    static void createNew(const QString& path, const QString& version, const Content& content = {});
    // A file of the older structure, as files delivered with earlier versions were: only the base
    // tables without the columns that the upgrade adds, the stock columns still validated as
    // non-negative, no fixed rows and no Version row. The upgrade brings it to the current one.
    static void createOldStructure(const QString& path);

    // CREATE TABLE text of a table; rules maps a column to the condition that validates it.
    static QString createTableSql(const TableDef& table, const QMap<QString, QString>& rules = {});
    static QString createIndexSql(const IndexDef& index);
    // The triggers that hold a money column to four decimals whatever writes it (the program, a
    // bound parameter, an expression or a copy inside SQL): after an insert and after an update
    // of the column a value with more decimals is rounded in place, with the engine's own round(),
    // so that any tool writing the file keeps the rule. Created only where missing.
    static QStringList moneyRoundingSql(const QString& table, const QString& column);

private:
    static void writeNewFile(const QString& path, const Content& fill);
};

}  // namespace db
