#pragma once

#include <memory>

#include "platform/sql/Connection.h"

namespace db {

// Raised when the user cancelled the choice of the database file.
class EDbFileNotChosen : public sql::EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The shared connection to the database file, used by the data objects and the listeners that run
// SQL. One per process (ADOConnect()).
class IADOConnect {
public:
    virtual ~IADOConnect() = default;

    // The open connection, or null while it is closed.
    virtual sql::ConnectionPtr GetConnection() = 0;
    // Closes, forgets the stored file, asks for a file and opens it if one was chosen. Raises when
    // the chosen file cannot be opened (the stored file is forgotten then, and the user is shown
    // why).
    virtual void Reconnect() = 0;
    // Opens the stored file, asking for one when none is stored; nothing when already open. Raises
    // EDbFileNotChosen when the user cancels, sql::EDatabaseError when the file cannot be opened
    // (the stored file is forgotten then, and the user is shown why when the file exists: damaged,
    // write-protected, another program's).
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

// The process-wide shared connection holder, created at the first call.
std::shared_ptr<IADOConnect> ADOConnect();
// Drops the holder (its connection closes when the last user lets go); the next ADOConnect()
// makes a new one. Used at the end of the program and between tests.
void ReleaseADOConnect();

}  // namespace db
