#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace db {

// The rows the program's statements rely on: waybill kinds 1..8, the shop and the warehouse, the
// three kinds of debt transfer, and the Version row of the program.
class FixedRows {
public:
    // Writes the numbered rows into the empty tables of a new file.
    static void insertNumbered(sql::Connection& c);
    static void addVersion(sql::Connection& c, const QString& version);
};

}  // namespace db
