/*
 * Returns the shared connection by reference and throws ENonCashError when none is set.
 */
#include "noncash/SharedConnection.h"

#include "core/DataIntf.h"
#include "noncash/NonCashErrors.h"

namespace noncash {

sql::Connection& SharedConnection() {
    sql::ConnectionPtr c = GetSharedConnection();
    if (!c) throw ENonCashError(QStringLiteral("Нет подключения к базе данных"));
    return *c;
}

}  // namespace noncash
