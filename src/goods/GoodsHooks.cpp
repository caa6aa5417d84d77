/*
 * Returns the single TGoodsHooks, which is created on the first call.
 */
#include "goods/GoodsHooks.h"

namespace goods {

TGoodsHooks& TGoodsHooks::instance() {
    static TGoodsHooks hooks;
    return hooks;
}

}  // namespace goods
