#pragma once

#include "goods/GoodsSql.h"

namespace goods {

// The view mode shared by the main window and the catalogue window: catalogue at every opening,
// toggled by "Заказ" and "Фильтр".
ViewMode currentViewMode();
void setCurrentViewMode(ViewMode mode);

}  // namespace goods
