#pragma once

#include <QString>
#include <functional>

namespace ui {

// The edge of a window, where a user's click or key ends: runs `work`; a failure is shown in the
// error box (its Russian message, after `prefix`), a silent abort (EAbort) is swallowed, since whoever
// aborted has told the user. `afterFailure` runs after the box of a failure, not after an abort (to
// drop a refused row, say). True when `work` ran to its end.
bool guarded(const std::function<void()>& work, const std::function<void()>& afterFailure = {},
             const QString& prefix = {});

}  // namespace ui
