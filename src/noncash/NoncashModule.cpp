#include "noncash/NoncashModule.h"

#include "noncash/BznalForm.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace noncash {

void RegisterModule(shell::TActionRegistry& registry) {
    // The window's data objects work on the shared connection, open while the program is connected.
    registry.addWorkingWindow(
        QStringLiteral("BeznalOpen"),
        [](shell::IShell& shell) -> QWidget* {
            if (!shell.isConnected()) return nullptr;
            return new TfrmBznal(shell.mainWindow());
        },
        false);
}

}  // namespace noncash
