#include "expenses/ExpensesModule.h"

#include "db/DataMod.h"
#include "expenses/FCharges.h"
#include "expenses/FProfit.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace expenses {

void RegisterModule(shell::TActionRegistry& registry) {
    registry.addWorkingWindow(QStringLiteral("ChargesAction"), [](shell::IShell& shell) -> QWidget* {
        db::TDataMod* data = shell.dataMod();
        if (!data || !data->MakConn()) return nullptr;
        return new TFCharges(shell.mainWindow(), *data);
    });
    // The profit's figures are data objects on the shared connection, open while the program is.
    registry.addWorkingWindow(QStringLiteral("ProfitAction"), [](shell::IShell& shell) -> QWidget* {
        if (!shell.isConnected()) return nullptr;
        return new TFProfit(shell.mainWindow());
    });
}

}  // namespace expenses
