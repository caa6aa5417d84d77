/*
 * Keeps the chosen file path as the string "RemoteDbs" of the settings section "Connect"; a
 * missing entry reads as an empty string.
 */
#include "db/StoredDbPath.h"

#include "core/RegFunctions.h"

namespace db {

QString StoredDbPath::read() {
    return ReadRegString(QStringLiteral("Connect"), QStringLiteral("RemoteDbs"), QString());
}

void StoredDbPath::write(const QString& path) {
    WriteRegString(QStringLiteral("Connect"), QStringLiteral("RemoteDbs"), path);
}

}  // namespace db
