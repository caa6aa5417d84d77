#pragma once

#include <QString>

namespace db {

// Looks for a database file delivered beside the program: "*.db" in the program folder, else in
// its subfolder DB.
class DbFileFinder {
public:
    // Folder + name of the first file found (names in alphabetical order), or empty.
    static QString FindDbFile(const QString& programDir);
    // The folder of the running program.
    static QString programDir();
    // Tests point the search at another folder; an empty text restores the program folder.
    static void setProgramDirForTests(const QString& dir);
};

}  // namespace db
