/*
 * Registers the requisites working window and the handlers for its menu actions, and installs the
 * staff dialog into the module seams. The window is created only when the data module exists and
 * MakConn succeeds. Each handler looks up the open window by kWindow and does nothing when it is
 * not open.
 */
#include "counterparties/CounterpartiesModule.h"

#include "core/ModuleSeams.h"
#include "counterparties/FReq.h"
#include "counterparties/frmPerson.h"
#include "db/DataMod.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace counterparties {

// Requisites: the window and the actions that act on it while it is open.
void RegisterModule(shell::TActionRegistry& registry) {
    // Static, so the lambdas below can use kWindow without capturing it.
    static const QString kWindow = QStringLiteral("OpenRekvizitAction");
    registry.addWorkingWindow(kWindow, [](shell::IShell& shell) -> QWidget* {
        db::TDataMod* data = shell.dataMod();
        // Returning null means no window is created.
        if (!data || !data->MakConn()) return nullptr;
        ReqActions actions{
            shell.action(QStringLiteral("ReqAddName")), shell.action(QStringLiteral("ReqEditName")),
            shell.action(QStringLiteral("ReqDeleteName")), shell.action(QStringLiteral("ReqSave")),
            shell.action(QStringLiteral("EditUndo2"))};
        return new TFReq(shell.mainWindow(), *data, actions);
    });
    // Turns a TFReq member function into a handler that calls it on the open window, if there is
    // one.
    const auto onWindow = [](void (TFReq::*slot)()) {
        return [slot](shell::IShell& shell) {
            if (auto* window = shell.workingWindowAs<TFReq>(kWindow)) (window->*slot)();
        };
    };
    registry.addHandler(QStringLiteral("ReqAddName"), onWindow(&TFReq::addName));
    registry.addHandler(QStringLiteral("ReqEditName"), onWindow(&TFReq::editName));
    registry.addHandler(QStringLiteral("ReqDeleteName"), onWindow(&TFReq::deleteName));
    // EditUndo2 is passed to the window, but no handler for it is registered here.
    registry.addHandler(QStringLiteral("ReqSave"), [](shell::IShell& shell) {
        if (auto* window = shell.workingWindowAs<TFReq>(kWindow)) window->save();
    });

    // The staff dialog for the waybill's responsible person.
    TModuleSeams::instance().editPersons = [](QWidget* owner, data::Dataset& persons) {
        TfrmPerson::execute(persons, owner);
    };
}

}  // namespace counterparties
