#include "goods/GoodsViewMode.h"

namespace goods {

namespace {
// Single file-scope value, Catalogue until set.
ViewMode g_mode = ViewMode::Catalogue;
}

ViewMode currentViewMode() {
    return g_mode;
}
void setCurrentViewMode(ViewMode mode) {
    g_mode = mode;
}

}  // namespace goods
