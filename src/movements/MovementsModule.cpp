#include "movements/MovementsModule.h"

#include "core/ModuleSeams.h"
#include "movements/frGoodsMvmnts.h"
#include "movements/frmSumRest.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace movements {

void RegisterModule(shell::TActionRegistry& registry) {
    // The panel at the bottom of the catalogue, on the catalogue's connection.
    TModuleSeams::instance().goodsMovementsFrame = [](QWidget* catalogue, QWidget* parent,
                                                      const sql::ConnectionPtr& conn) -> QWidget* {
        if (!conn) return nullptr;
        return new TfrGoodsMvmnts(catalogue, parent, conn);
    };
    // Its data objects work on the shared connection, so the window needs no test of its own.
    registry.addWorkingWindow(
        QStringLiteral("actSumRest"),
        [](shell::IShell& shell) -> QWidget* { return new TfrmSumRest(shell.mainWindow()); }, false);
}

}  // namespace movements
