#pragma once

#include <QString>

#include "platform/sql/Connection.h"

namespace db {

// A database file on disk: recognising one and opening it without ever turning some other file
// into a database or writing to a file that is not sound.
class DbFile {
public:
    enum class Access { ReadWrite, ReadOnly };

    // True for an existing regular file that starts with the SQLite header.
    static bool isDatabase(const QString& path);
    // Opens an existing database file of the program. The file is first looked at through a reader
    // that changes nothing, and refused (sql::EDatabaseError with a message for the user, the file
    // left as it was) when it is missing, not a database, a database of another program (it lacks
    // the tables every file of the program has) or damaged where opening looks (the header, the
    // schema and the first pages of every table and index: what costs the same on a file of any
    // size; the full integrity check of FileChecks.h reads the rest).
    // ReadWrite then refuses a file that cannot be written, naming the file or its folder;
    // ReadOnly gives that reader, which never creates or changes anything.
    static sql::ConnectionPtr open(const QString& path, Access access = Access::ReadWrite);
    // Why the file or its folder (where the engine keeps its log beside the file) cannot be
    // written; empty when both can.
    static QString writeProblem(const QString& path);
    // Messages for the user.
    static QString notFoundMessage(const QString& path);
    static QString notDatabaseMessage(const QString& path);
    static QString otherProgramMessage(const QString& path);
    static QString missingTablesMessage(const QString& path, const QStringList& tables);
    static QString damagedMessage(const QString& path, const QString& findings);
    // Removes a database file together with its write-ahead log and shared-memory files.
    static void remove(const QString& path);
};

}  // namespace db
