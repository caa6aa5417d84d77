#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// Column kinds of the database file. The old catalogue codes are kept beside them because the
// upgrade steps are described with them (3 integer, 4 single, 6 currency, 7 date, 11 yes/no,
// 130 fixed text, 202 variable text, 203 memo).
enum class ColType {
    Counter,   // INTEGER PRIMARY KEY AUTOINCREMENT
    Integer,   // INTEGER
    Single,    // REAL
    Float,     // REAL
    Currency,  // NUMERIC(19,4): money with four decimals
    Date,      // DATETIME: REAL day number since 1899-12-30, time of day as the fraction
    YesNo,     // INTEGER NOT NULL DEFAULT 0, -1 for true
    Text,      // TEXT(n): text limited to n characters, never padded
    Memo,      // TEXT
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Integer;
    int size = 0;                 // characters, for Text
    bool addedByUpgrade = false;  // absent from files of the older structure
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    bool addedByUpgrade = false;  // the whole table is absent from files of the older structure
};

struct IndexDef {
    QString name;
    QString table;
    QString column;
};

// Declared SQLite type of a column, without constraints ("INTEGER", "TEXT(255)", "DATETIME").
QString declaredType(ColType type, int size);

// Column definition for CREATE TABLE / ALTER TABLE ADD COLUMN: quoted name, type, constraints.
// A null default leaves the column without a DEFAULT clause.
QString columnDefinition(const QString& name, ColType type, int size, const QVariant& defaultValue = {});

// Identifier in double quotes, inner quotes doubled.
QString quoteIdent(const QString& name);

// A value written as an SQL literal (numbers as they are, text in single quotes, null as NULL).
QString sqlLiteral(const QVariant& value);

}  // namespace db
