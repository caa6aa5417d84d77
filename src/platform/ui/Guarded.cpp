/*
 * Runs a piece of user-triggered work and turns a thrown Exception or std::exception into an error
 * box. EAbort returns false with no box, and afterFailure runs only after a box has been shown.
 */
#include "platform/ui/Guarded.h"

#include <exception>

#include "platform/Exception.h"
#include "platform/ui/Dialogs.h"

namespace ui {

bool guarded(const std::function<void()>& work, const std::function<void()>& afterFailure,
             const QString& prefix) {
    QString message;
    try {
        work();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    showError(prefix + message);
    if (afterFailure) afterFailure();
    return false;
}

}  // namespace ui
