#pragma once

#include <QString>
#include <QVariant>

#include "db/SchemaModel.h"
#include "platform/sql/Connection.h"

namespace db {

// Inspects and changes the structure of an open database file: the operations the schema upgrade is
// made of. Names are compared exactly (letter case counts), as the upgrade expects; the engine
// itself refuses a second column or table whose name differs only in case, which stops the upgrade.
class SchemaCatalog {
public:
    explicit SchemaCatalog(sql::Connection& c) : c_(c) {}

    bool TableExists(const QString& table);
    bool FieldExists(const QString& table, const QString& field);

    // Adds a column; true at once when it exists. A counter column is added by rebuilding the table
    // so that the existing rows are numbered in their order. Raises when the engine refuses.
    bool AddField(const QString& table, const QString& field, ColType type, const QVariant& defaultValue = {},
                  int size = 0, bool required = false);
    // Creates a table with one column; true at once when the table exists (its columns are not
    // examined). False when the engine refuses.
    bool AddTable(const QString& table, const QString& field, ColType type, const QVariant& defaultValue = {},
                  int size = 0, bool required = false);
    // Sets the validation rule of a column ("" removes it, "> 0" keeps values positive). The rows
    // stay as they are. False on any error.
    bool SetValidationRule(const QString& table, const QString& field, const QString& rule);
    // Appends a row with only this field set unless a row already holds the value (text compared
    // without letter case). False on any error.
    bool AddRowIfMissing(const QString& table, const QString& field, const QVariant& value);
    // Runs one statement of the program's dialect in its own transaction. False on any error.
    bool ExecInTransaction(const QString& statement);
    // Creates the index when it is missing. False on any error.
    bool EnsureIndex(const IndexDef& index);
    // Holds a money column to four decimals: creates its rounding triggers where missing and
    // rounds the amounts already stored. False on any error.
    bool EnsureMoneyRounding(const QString& table, const QString& field);
    // True when the rounding triggers of the money column exist.
    bool HasMoneyRounding(const QString& table, const QString& field);

    // The CREATE TABLE text with the CHECK clauses that mention the field removed.
    static QString withoutChecksOn(const QString& createSql, const QString& field);

private:
    QString tableSql(const QString& table);
    // Recreates the table from a new CREATE TABLE text, keeping its rows (in their order), indexes,
    // triggers and counter position.
    void rebuildTable(const QString& table, const QString& newCreateSql);
    QString fieldDefinition(const QString& field, ColType type, const QVariant& defaultValue, int size,
                            bool required) const;

    sql::Connection& c_;
};

}  // namespace db
