#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace db {

// A database file on disk: recognising one and opening it without ever turning some other file
// into a database.
class DbFile {
public:
    // True for an existing regular file that starts with the SQLite header.
    static bool isDatabase(const QString& path);
    // Opens an existing database file; a missing file or one that is not a database raises
    // sql::EDatabaseError with a message for the user.
    static sql::ConnectionPtr open(const QString& path);
    // The message for a missing file and for a file that is not a database.
    static QString notFoundMessage(const QString& path);
    static QString notDatabaseMessage(const QString& path);
    // Removes a database file together with its write-ahead log and shared-memory files.
    static void remove(const QString& path);
};

}  // namespace db
