#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace db {

// The stored queries of the database file: the select query SrvrTime (a view) and the named action
// queries kept as statements in a small table, so that their text lives in the file.
class StoredQueries {
public:
    // Creates SrvrTime, the statements table and the statements of QWSold where they are missing.
    // Existing statements are left as they are (the file owns their text).
    static void install(sql::Connection& c);
    static bool contains(sql::Connection& c, const QString& name);
    // Runs the statements of a named action query in one transaction; an unknown name raises.
    static void run(sql::Connection& c, const QString& name);
};

}  // namespace db
