#include "app/ActionRegistry.h"

namespace app {

// Each business module adds its windows and commands here, for example:
//
//   registry.addWorkingWindow(QStringLiteral("JournalAction"), [](IShell& shell) -> QWidget* {
//       return new waybills::TJournalForm(shell.mainWindow());
//   });
//   registry.addHandler(QStringLiteral("AddType"), [](IShell& shell) {
//       if (auto* goods = shell.workingWindowAs<goods::TGoodsForm>(QStringLiteral("OpenGoodsAction")))
//           goods->addType();
//   });
//
// An action with nothing registered does nothing, as for a working window that is not open.
void WireModules(TActionRegistry& registry) {
    Q_UNUSED(registry);
}

}  // namespace app
