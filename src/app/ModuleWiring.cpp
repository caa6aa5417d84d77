#include "app/ActionRegistry.h"
#include "app/MainDataModule.h"
#include "app/Shell.h"
#include "counterparties/TFReq.h"
#include "db/DataMod.h"
#include "goods/GoodsViewMode.h"
#include "goods/TGoodsForm.h"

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
        auto* window = new counterparties::TFReq(shell.mainWindow(), module->MakConn(), actions);
        // The buyer and own-firm pickers of other windows read the data module's lists.
        QObject::connect(window, &counterparties::TFReq::requisitesChanged, window, [] {
            if (db::TDataMod* dm = db::DataMod()) dm->RequisitesChanged();
        });
        return window;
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

const QString kGoods = QStringLiteral("OpenGoodsAction");

// Runs an operation of the open catalogue; nothing when it is closed.
TActionRegistry::Handler onCatalogue(void (goods::TGoodsForm::*operation)()) {
    return [operation](IShell& shell) {
        if (auto* form = shell.workingWindowAs<goods::TGoodsForm>(kGoods)) (form->*operation)();
    };
}
}  // namespace

// Each business module adds its windows and commands here. An action with nothing registered does
// nothing, as for a working window that is not open.
void WireModules(TActionRegistry& registry) {
    WireCounterparties(registry);
    // The goods catalogue: opened on the main connection, always in the catalogue view.
    registry.addWorkingWindow(
        kGoods,
        [](IShell& shell) -> QWidget* {
            db::TDataMod* dm = db::DataMod();
            if (!dm || !dm->MakConn()) return nullptr;
            return new goods::TGoodsForm(shell.mainWindow(), dm->MakConn());
        },
        true, [](IShell&) { goods::setCurrentViewMode(goods::ViewMode::Catalogue); });
    registry.addHandler(QStringLiteral("AddType"), onCatalogue(&goods::TGoodsForm::AddSection));
    registry.addHandler(QStringLiteral("AddSubType"), onCatalogue(&goods::TGoodsForm::AddSubsection));
    registry.addHandler(QStringLiteral("EditType"), onCatalogue(&goods::TGoodsForm::RenameSection));
    registry.addHandler(QStringLiteral("DelType"), onCatalogue(&goods::TGoodsForm::DeleteSection));
    registry.addHandler(QStringLiteral("Zakaz"), onCatalogue(&goods::TGoodsForm::Zakaz));
    registry.addHandler(QStringLiteral("ZakazFilter"), onCatalogue(&goods::TGoodsForm::ZakazFilter));
    registry.addHandler(QStringLiteral("CtrlFSearch"), onCatalogue(&goods::TGoodsForm::Search));
}

}  // namespace app
