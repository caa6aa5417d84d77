#pragma once

#include "platform/Exception.h"

// Failures of the filtering grid and of its companions.
TOVARIX_EXCEPTION(EMyDBGridEhException, Exception)
TOVARIX_EXCEPTION(EMyDBGridEhInvalidFilter, EMyDBGridEhException)
TOVARIX_EXCEPTION(EMyProgressBarException, Exception)

namespace grid {
// Shown when the dataset refuses the filter the user typed.
inline QString invalidFilterMessage() {
    return QStringLiteral(
        "Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");
}
}  // namespace grid
