#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace db {

// The schema version marker: a file is current when its Version table holds the program's file
// version.
class DbVersion {
public:
    // The file version of this build ("2.0.9.36").
    static QString programFileVersion();
    // True when a Version row equals the version, letter case ignored; any error gives false.
    static bool isCurrent(sql::Connection& c, const QString& version);
};

}  // namespace db
