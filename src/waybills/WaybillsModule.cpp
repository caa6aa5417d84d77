#include "waybills/WaybillsModule.h"

#include <QAction>

#include "db/DataMod.h"
#include "shared/shell/ActionRegistry.h"
#include "shared/shell/IShell.h"
#include "waybills/FJournal.h"
#include "waybills/NakladForm.h"
#include "waybills/NakladKinds.h"

namespace waybills {

namespace {

// The waybill window is kept under the action that shows it.
const QString kWindow = QStringLiteral("ShowLastNaklad");
const QString kCatalogue = QStringLiteral("OpenGoodsAction");
const QString kJournal = QStringLiteral("JournalAction");

TNakladForm* openForm(shell::IShell& shell) {
    return shell.workingWindowAs<TNakladForm>(kWindow);
}

// "Накладная" is usable while the list holds a waybill.
void enableShowLast(shell::IShell& shell) {
    db::TDataMod* data = shell.dataMod();
    if (QAction* a = shell.action(kWindow))
        a->setEnabled(data && data->NakladQuery.isActive() && !data->NakladQuery.isEmpty());
}

// The journal of waybills follows every waybill made, deleted or posted while it is open.
void refreshJournal(shell::IShell& shell) {
    if (auto* journal = shell.workingWindowAs<TFJournal>(kJournal)) journal->RefreshJournal();
}

shell::TActionRegistry::Handler onForm(std::function<void(TNakladForm&)> work) {
    return [work = std::move(work)](shell::IShell& shell) {
        if (TNakladForm* form = openForm(shell)) work(*form);
    };
}

}  // namespace

void RegisterModule(shell::TActionRegistry& registry) {
    // "Накладная" shows the window (made without a new waybill when there is none).
    registry.addWorkingWindow(kWindow, [](shell::IShell& shell) -> QWidget* {
        db::TDataMod* data = shell.dataMod();
        if (!data || !data->MakConn()) return nullptr;
        // A window opened by "Накладная" starts on the newest waybill; whoever opens it on another
        // one (the journal, the broker's "show waybill") moves the list afterwards.
        try {
            data->NakladQuery.checkBrowseMode();
            if (data->NakladQuery.isActive()) data->NakladQuery.last();
        } catch (const Exception&) {
        }
        NakladFormLinks links{[&shell] { shell.openWorkingWindow(kCatalogue); },
                              [&shell] { return shell.workingWindow(kCatalogue); },
                              [&shell] { refreshJournal(shell); }};
        return new TNakladForm(shell.mainWindow(), *data, std::move(links));
    });

    // The eight kinds: a new waybill of the kind, then the window on it.
    for (int idk = kReceipt; idk <= kSupplierReturn; ++idk) {
        registry.addHandler(KindInfo(idk)->action, [idk](shell::IShell& shell) {
            db::TDataMod* data = shell.dataMod();
            if (!data || !shell.isConnected()) return;
            const bool created = TNakladForm::CreateNaklad(*data, idk);
            enableShowLast(shell);
            if (created) {
                refreshJournal(shell);
                shell.openWorkingWindow(kWindow);
            }
        });
    }

    // "Журнал": the journal of waybills.
    registry.addWorkingWindow(kJournal, [](shell::IShell& shell) -> QWidget* {
        db::TDataMod* data = shell.dataMod();
        if (!data || !data->MakConn()) return nullptr;
        return new TFJournal(shell.mainWindow(), *data);
    });

    registry.addHandler(QStringLiteral("DeleteNaklad"), [](shell::IShell& shell) {
        if (TNakladForm* form = openForm(shell)) form->DeleteNaklad();
        enableShowLast(shell);
    });
    registry.addHandler(QStringLiteral("actNklClear"), onForm([](TNakladForm& f) { f.ClearNaklad(); }));
    registry.addHandler(QStringLiteral("actGdsDragToNkld"),
                        onForm([](TNakladForm& f) { f.PourSelectedSections(); }));
    registry.addHandler(QStringLiteral("Discont3"),
                        onForm([](TNakladForm& f) { f.ChangeLinePrices(PriceChange::Percent3); }));
    registry.addHandler(QStringLiteral("Discont5"),
                        onForm([](TNakladForm& f) { f.ChangeLinePrices(PriceChange::Percent5); }));
    registry.addHandler(QStringLiteral("Discont10"),
                        onForm([](TNakladForm& f) { f.ChangeLinePrices(PriceChange::Percent10); }));
    registry.addHandler(QStringLiteral("Discont0"),
                        onForm([](TNakladForm& f) { f.ChangeLinePrices(PriceChange::AtCost); }));

    // The printed forms on the open window; run from outside the firm sub-menus they print for the
    // first own firm.
    registry.addHandler(QStringLiteral("RepNaklad"), onForm([](TNakladForm& f) { f.PrintInternal(); }));
    registry.addHandler(QStringLiteral("actNklWithRkvzt"),
                        onForm([](TNakladForm& f) { f.PrintWithRequisites(0); }));
    registry.addHandler(QStringLiteral("PreviewTovarChek"),
                        onForm([](TNakladForm& f) { f.PrintSalesReceipt(0); }));
    registry.addHandler(QStringLiteral("PreviewCustomNakladna"),
                        onForm([](TNakladForm& f) { f.PrintWaybill(0); }));
    // The price tags of a waybill are the pricing module's.

    // The broker's "show waybill" creates the window on demand once the data module exists.
    registry.addDataModuleHandler([](shell::IShell& shell) {
        if (db::TDataMod* data = shell.dataMod())
            data->SetWaybillWindowFactory([&shell] { shell.openWorkingWindow(kWindow); });
    });
}

}  // namespace waybills
