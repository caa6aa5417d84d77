#pragma once

#include "platform/Exception.h"

namespace goods {

// Deleting an article that still has stock.
TOVARIX_EXCEPTION(ERestNotZero, Exception)
// Goods data objects that cannot be created.
TOVARIX_EXCEPTION(EGoodsDSErr, Exception)
TOVARIX_EXCEPTION(EEdizmDSErr, Exception)
TOVARIX_EXCEPTION(EEdizmSmallDSErr, Exception)
// The goods name list cannot be read.
TOVARIX_EXCEPTION(EGoodsItemsErr, Exception)

}  // namespace goods
