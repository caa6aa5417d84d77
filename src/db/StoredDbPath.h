#pragma once

#include <QString>

namespace db {

// The database file chosen for the program: "Connect"/"RemoteDbs" of the settings store. Empty
// means no file is chosen.
class StoredDbPath {
public:
    static QString read();
    static void write(const QString& path);
    static void clear() { write(QString()); }
};

}  // namespace db
