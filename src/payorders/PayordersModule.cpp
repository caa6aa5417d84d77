/*
 * Registers the payment-order window and three actions with the shell's registry. The window
 * factory builds a TFPlatezhka on the shell's data module and hands it four shell actions. The
 * add, delete and document actions each go through onWindow, which first opens that same window
 * when needed and then calls one of its methods.
 */
#include "payorders/PayordersModule.h"

#include "db/DataMod.h"
#include "payorders/FPlatezhka.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace payorders {

namespace {

const QString kWindow = QStringLiteral("PlatezhkaOpen");

// The order actions open the window when it is not open yet, then work on it.
shell::TActionRegistry::Handler onWindow(std::function<void(TFPlatezhka&)> work) {
    // Nothing happens while the shell is disconnected, and a window that exists but is not a
    // TFPlatezhka gets no call either.
    return [work = std::move(work)](shell::IShell& shell) {
        if (!shell.isConnected()) return;
        if (!shell.workingWindow(kWindow)) shell.openWorkingWindow(kWindow);
        if (auto* w = shell.workingWindowAs<TFPlatezhka>(kWindow)) work(*w);
    };
}

}  // namespace

void RegisterModule(shell::TActionRegistry& registry) {
    registry.addWorkingWindow(kWindow, [](shell::IShell& shell) -> QWidget* {
        db::TDataMod* data = shell.dataMod();
        if (!data || !data->MakConn()) return nullptr;
        PlatezhkaActions actions{shell.action(QStringLiteral("actPltzkAddNew")),
                                 shell.action(QStringLiteral("actPltzkDelete")),
                                 shell.action(QStringLiteral("PlatezhkaDocument")),
                                 shell.action(QStringLiteral("OpenRekvizitAction"))};
        return new TFPlatezhka(shell.mainWindow(), *data, actions);
    });
    registry.addHandler(QStringLiteral("actPltzkAddNew"), onWindow([](TFPlatezhka& w) { w.NewOrder(); }));
    registry.addHandler(QStringLiteral("actPltzkDelete"), onWindow([](TFPlatezhka& w) { w.DeleteOrder(); }));
    registry.addHandler(QStringLiteral("PlatezhkaDocument"),
                        onWindow([](TFPlatezhka& w) { w.PrintDocument(); }));
}

}  // namespace payorders
