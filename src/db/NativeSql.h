#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace db {

// Statements written in the engine's own SQL: structure changes, pragmas, the stored statements of
// the file and bulk inserts. They reach the engine as they are, without the dialect translator.
class NativeSql {
public:
    static void exec(sql::Connection& c, const QString& text, const sql::Params& params = {});
    static sql::ResultSet select(sql::Connection& c, const QString& text);
};

}  // namespace db
