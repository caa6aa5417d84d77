#pragma once

#include "core/DataProvider.h"

namespace movements {

// Offers the stock-sum history's rows to the window through its data source.
class TSumRestProv : public TDataProv {};

}  // namespace movements
