#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/SchemaModel.h"

namespace db {

// The structure of the database file: every table and column the program uses, the hot-path
// indexes, the stored queries and the rows that must always exist.
class Schema {
public:
    // Every table of the current structure, columns in creation order.
    static const std::vector<TableDef>& tables();
    // The same tables as a file of the older structure has them: the tables and columns that the
    // upgrade adds are left out.
    static std::vector<TableDef> oldStructureTables();
    static const TableDef* table(const QString& name);

    // Indexes that keep the journal, the waybill list and the catalogue fast on large files.
    static const std::vector<IndexDef>& indexes();

    // Waybill kinds 1..8 and the stock places 1..2, in number order.
    static const QStringList& kindNames();
    static const QStringList& ownerNames();
    // Kinds of debt transfer: number and name.
    struct DolgTextRow {
        int idtrans;
        QString trans;
    };
    static const std::vector<DolgTextRow>& dolgTextRows();

    // The stored select query SrvrTime: one row, column servertime, the current local date-time as
    // a day number.
    static QString srvrTimeViewSql();
    // The table that keeps the stored action queries by name and their statements in step order.
    static QString storedQueriesTableSql();
    static QString storedQueriesTable() { return QStringLiteral("StoredQueries"); }
    // The statements of the stored action query QWSold, in order.
    static QStringList qwsoldStatements();
    // The same statements in the server's text (a whole number of weeks is truncated, not rounded).
    static QStringList qwsoldServerStatements();
    // Weeks of posted sales that QWSold looks at.
    static constexpr int kWeeklySalesWeeks = 8;

    // Filter of the file dialogs and the file name suffix of a database file.
    static QString fileFilter() { return QStringLiteral("Базы данных (*.db)"); }
    static QString fileSuffix() { return QStringLiteral("db"); }
};

}  // namespace db
