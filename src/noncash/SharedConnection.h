#pragma once

#include "platform/sql/Connection.h"

namespace noncash {

// The shared connection the non-cash data objects work on; ENonCashError when there is none.
sql::Connection& SharedConnection();

}  // namespace noncash
