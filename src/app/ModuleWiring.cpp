#include "app/ActionRegistry.h"
#include "app/MainDataModule.h"
#include "app/Shell.h"
#include "counterparties/TFReq.h"
#include "db/DataMod.h"

namespace app {

namespace {

// Requisites: the window and the actions that act on it while it is open.
void WireCounterparties(TActionRegistry& registry) {
    static const QString kWindow = QStringLiteral("OpenRekvizitAction");
    registry.addWorkingWindow(kWindow, [](IShell& shell) -> QWidget* {
        db::TDataMod* module = shell.dataModule() ? shell.dataModule()->dataMod() : nullptr;
        if (!module || !module->MakConn()) return nullptr;
        counterparties::ReqActions actions{shell.action(QStringLiteral("ReqAddName")),
                                           shell.action(QStringLiteral("ReqEditName")),
                                           shell.action(QStringLiteral("ReqDeleteName")),
                                           shell.action(QStringLiteral("ReqSave")),
                                           shell.action(QStringLiteral("EditUndo2"))};
        return new counterparties::TFReq(shell.mainWindow(), module->MakConn(), actions);
    });
    const auto onWindow = [](void (counterparties::TFReq::*slot)()) {
        return [slot](IShell& shell) {
            if (auto* window = shell.workingWindowAs<counterparties::TFReq>(kWindow)) (window->*slot)();
        };
    };
    registry.addHandler(QStringLiteral("ReqAddName"), onWindow(&counterparties::TFReq::addName));
    registry.addHandler(QStringLiteral("ReqEditName"), onWindow(&counterparties::TFReq::editName));
    registry.addHandler(QStringLiteral("ReqDeleteName"), onWindow(&counterparties::TFReq::deleteName));
    registry.addHandler(QStringLiteral("ReqSave"), [](IShell& shell) {
        if (auto* window = shell.workingWindowAs<counterparties::TFReq>(kWindow)) window->save();
    });
}

}  // namespace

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
    WireCounterparties(registry);
}

}  // namespace app
