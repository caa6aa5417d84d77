#pragma once

#include "db/IADOConnect.h"

namespace db {

// The shared connection holder behind ADOConnect().
class TADOConn : public IADOConnect {
public:
    sql::ConnectionPtr GetConnection() override { return connection_; }
    void Reconnect() override;
    void Open() override;
    bool IsOpen() const override { return connection_ != nullptr; }
    void Close() override { connection_.reset(); }

    // The stored file; when none is stored the user is asked, and a chosen file is stored.
    static QString GetStoredDbPath();

private:
    void openFile(const QString& path);
    sql::ConnectionPtr connection_;
};

}  // namespace db
