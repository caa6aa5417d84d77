#include "counterparties/CounterpartiesModule.h"

#include "counterparties/TFReq.h"
#include "db/DataMod.h"
#include "shared/shell/IMainDataModule.h"
#include "shared/shell/IShell.h"
#include "shared/shell/TActionRegistry.h"

namespace counterparties {

// Requisites: the window and the actions that act on it while it is open.
void RegisterModule(shell::TActionRegistry& registry) {
    static const QString kWindow = QStringLiteral("OpenRekvizitAction");
    registry.addWorkingWindow(kWindow, [](shell::IShell& shell) -> QWidget* {
        db::TDataMod* module = shell.dataModule() ? shell.dataModule()->dataMod() : nullptr;
        if (!module || !module->MakConn()) return nullptr;
        counterparties::ReqActions actions{shell.action(QStringLiteral("ReqAddName")),
                                           shell.action(QStringLiteral("ReqEditName")),
                                           shell.action(QStringLiteral("ReqDeleteName")),
                                           shell.action(QStringLiteral("ReqSave")),
                                           shell.action(QStringLiteral("EditUndo2"))};
        auto* window = new counterparties::TFReq(shell.mainWindow(), module->MakConn(), actions);
        // The buyer and own-firm pickers of other windows read the data module's lists.
        QObject::connect(window, &counterparties::TFReq::requisitesChanged, window, [] {
            if (db::TDataMod* dm = db::DataMod()) dm->RequisitesChanged();
        });
        return window;
    });
    const auto onWindow = [](void (counterparties::TFReq::*slot)()) {
        return [slot](shell::IShell& shell) {
            if (auto* window = shell.workingWindowAs<counterparties::TFReq>(kWindow)) (window->*slot)();
        };
    };
    registry.addHandler(QStringLiteral("ReqAddName"), onWindow(&counterparties::TFReq::addName));
    registry.addHandler(QStringLiteral("ReqEditName"), onWindow(&counterparties::TFReq::editName));
    registry.addHandler(QStringLiteral("ReqDeleteName"), onWindow(&counterparties::TFReq::deleteName));
    registry.addHandler(QStringLiteral("ReqSave"), [](shell::IShell& shell) {
        if (auto* window = shell.workingWindowAs<counterparties::TFReq>(kWindow)) window->save();
    });
}

}  // namespace counterparties
