#include "goods/GoodsModule.h"

#include "core/ModuleSeams.h"
#include "db/DataMod.h"
#include "goods/GoodsForm.h"
#include "goods/GoodsViewMode.h"
#include "goods/fmNwGd.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"

namespace goods {

namespace {

const QString kGoods = QStringLiteral("OpenGoodsAction");

// Runs an operation of the open catalogue; nothing when it is closed.
shell::TActionRegistry::Handler onCatalogue(void (TGoodsForm::*operation)()) {
    return [operation](shell::IShell& shell) {
        if (auto* form = shell.workingWindowAs<TGoodsForm>(kGoods)) (form->*operation)();
    };
}
}  // namespace

void RegisterModule(shell::TActionRegistry& registry) {
    // The goods catalogue: opened on the main connection, always in the catalogue view.
    registry.addWorkingWindow(
        kGoods,
        [](shell::IShell& shell) -> QWidget* {
            db::TDataMod* data = shell.dataMod();
            if (!data || !data->MakConn()) return nullptr;
            return new TGoodsForm(shell.mainWindow(), *data);
        },
        true, [](shell::IShell&) { setCurrentViewMode(ViewMode::Catalogue); });
    registry.addHandler(QStringLiteral("AddType"), onCatalogue(&TGoodsForm::AddSection));
    registry.addHandler(QStringLiteral("AddSubType"), onCatalogue(&TGoodsForm::AddSubsection));
    registry.addHandler(QStringLiteral("EditType"), onCatalogue(&TGoodsForm::RenameSection));
    registry.addHandler(QStringLiteral("DelType"), onCatalogue(&TGoodsForm::DeleteSection));
    registry.addHandler(QStringLiteral("Zakaz"), onCatalogue(&TGoodsForm::Zakaz));
    registry.addHandler(QStringLiteral("ZakazFilter"), onCatalogue(&TGoodsForm::ZakazFilter));
    registry.addHandler(QStringLiteral("CtrlFSearch"), onCatalogue(&TGoodsForm::Search));

    // A name typed into a receipt becomes a new article through the catalogue's dialog.
    TModuleSeams::instance().newArticle = [](QWidget* owner, sql::Connection& conn,
                                             const QString& typedName) -> std::optional<TNewArticleChoice> {
        TfmNwGd dialog(owner, conn, typedName);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return TNewArticleChoice{dialog.name().trimmed(), dialog.ChosenSectionId()};
    };
}

}  // namespace goods
