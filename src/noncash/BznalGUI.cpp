/*
 * Carries out the non-cash window's reactions to broker commands. Each listener first gets its
 * window and does nothing if there is none, then runs the reaction through RunCommand or
 * RunWithVariant. The GUI listener moves the focus and switches the bottom tabs. It also creates
 * the debtors listener on the first show-debtors command and owns it from then on. The buttons
 * listener recomputes button states after the commands in its list, the toolbar listener prints
 * documents and picks buyers from command arguments, and the debtors listener refreshes the
 * current buyer's debt after commands that change debts.
 */
#include "noncash/BznalGUI.h"

#include <QComboBox>
#include <QTabWidget>

#include "core/Broker.h"
#include "noncash/BznDolg.h"
#include "noncash/BznalForm.h"
#include "platform/data/Dataset.h"
#include "shared/grid/DBGridEh.h"

namespace noncash {

namespace {

// Focuses the grid and then sets the given column. The jump to the last row is skipped on an empty
// dataset and while a row is being edited, so the row under edit stays current.
void focusGrid(TDBGridEh* grid, int column, bool lastRow) {
    if (!grid) return;
    if (lastRow && grid->dataset() && !grid->dataset()->isEmpty() && !grid->dataset()->isEditing())
        grid->dataset()->last();
    grid->setFocus();
    grid->setCurrentColumn(column);
}

}  // namespace

// Releases the debtors listener, which is created and registered with the mediator in ShowDebtors.
TBznGUIListener::~TBznGUIListener() {
    dolg_.reset();
}

void TBznGUIListener::HandleCommand(const Broker::ICommandPtr& command) {
    using namespace Broker;
    TfrmBznal* f = GetForm();
    if (!f) return;
    // Commands without a case here fall to default and are ignored by this listener.
    switch (command->GetCommandId()) {
        case cmdFocusPayments:
            RunCommand(command, [f] { focusGrid(f->grvwPaymnt, 1, false); });
            break;
        case cmdFocusInvoices:
            RunCommand(command, [f] { focusGrid(f->grvwAccnts, 1, false); });
            break;
        case cmdBindShipments:
            RunCommand(command, [f] { f->pgcntrlAccntBottm->setCurrentWidget(f->tbshtProdcd); });
            break;
        case cmdBindReturns:
            RunCommand(command, [f] { f->pgcntrlAccntBottm->setCurrentWidget(f->tbshtAccVozvrt); });
            break;
        case cmdLineArticleChosen:
            RunCommand(command, [f] {
                // The column is looked up by field name, so the focus lands on the quantity even
                // if the grid's columns are reordered.
                f->grvwAccText->setCurrentColumn(f->grvwAccText->columnOfField(QStringLiteral("amount")));
            });
            break;
        case cmdFocusLines:
            RunCommand(command, [f] {
                f->pgcntrlAccntBottm->setCurrentWidget(f->tbshtAccText);
                // Lines and transfers land on their last row at column 0, while payments and
                // invoices keep their current row and go to column 1.
                focusGrid(f->grvwAccText, 0, true);
            });
            break;
        case cmdFocusTransfers:
            RunCommand(command, [f] {
                f->pgcntrlAccntBottm->setCurrentWidget(f->tbshtBalance);
                focusGrid(f->grvwDolgOut, 0, true);
            });
            break;
        case cmdShowDebtors:
            RunCommand(command, [this] { ShowDebtors(); });
            break;
        default:
            break;
    }
}

// The first call builds the debtors listener, binds the debtors grid to its data source with two
// columns and registers it with the mediator. Every later call only shows the tab.
void TBznGUIListener::ShowDebtors() {
    TfrmBznal* f = GetForm();
    if (!dolg_) {
        auto listener = std::make_unique<TBznDolgListnr>();
        listener->SetForm(f);
        listener->SetDolg(CreateBznDolg());
        f->grvwDolg->setDataSource(listener->GetDolg()->GetDataSource());
        f->grvwDolg->setColumns(QList<data::GridColumn>{
            {.field = QStringLiteral("nik"), .title = QStringLiteral("покупатель"), .width = 200},
            {.field = QStringLiteral("dolg"), .title = QStringLiteral("долг"), .width = 90}});
        // The listener is registered through its raw pointer before it moves into dolg_; moving a
        // unique_ptr leaves that object where it is, so the registered pointer stays valid.
        Broker::GetMediator().Register(listener.get());
        dolg_ = std::move(listener);
    }
    f->ShowDebtorsTab();
}

void TBznButtnsListener::HandleCommand(const Broker::ICommandPtr& command) {
    using namespace Broker;
    static const QList<uint8_t> kCommands{cmdPaymentNew,
                                          cmdPaymentDelete,
                                          cmdInvoiceNew,
                                          cmdInvoiceDelete,
                                          cmdInvoiceClose,
                                          cmdReloadBilledShipments,
                                          cmdReloadUnbilledShipments,
                                          cmdReloadUnbilledReturns,
                                          cmdReloadBilledReturns,
                                          cmdInvoiceRowChanged,
                                          cmdBuyerChanged,
                                          cmdLineNew,
                                          cmdLineDelete,
                                          cmdLinesFromShipments,
                                          cmdLinesClear,
                                          cmdTransferDelete,
                                          cmdReloadIncomingTransfers,
                                          cmdSalePosted,
                                          cmdReturnPosted,
                                          cmdPaymentsChanged,
                                          cmdReloadLines};
    // Any command not in the list leaves the buttons as they are.
    if (!kCommands.contains(command->GetCommandId())) return;
    TfrmBznal* f = GetForm();
    if (f) RunCommand(command, [f] { f->UpdateButtons(); });
}

void TBznToolbarLstnr::HandleCommand(const Broker::ICommandPtr& command) {
    using namespace Broker;
    TfrmBznal* f = GetForm();
    if (!f) return;
    switch (command->GetCommandId()) {
        case cmdPrintInvoice:
        case cmdPrintBill: {
            const BznDocument document =
                command->GetCommandId() == cmdPrintInvoice ? BznDocument::Invoice : BznDocument::Bill;
            // The three print options arrive as variants 0, 1 and 2. A missing variant yields an
            // invalid QVariant, and toInt turns it into 0.
            RunWithVariant(command, VariantsOf(command), [f, document](const QVariantList& v) {
                f->PrintDocument(document, BznPrintOptions::FromRadios(v.value(0).toInt(), v.value(1).toInt(),
                                                                       v.value(2).toInt()));
            });
            break;
        }
        case cmdSelectBuyer:
            RunWithVariant(command, VariantsOf(command), [f](const QVariantList& v) {
                // The number decides; the short name alone is used only when no number came with it.
                int idr = v.value(1).toInt();
                if (idr <= 0)
                    idr = f->tbxcmbxBuyer->itemData(f->tbxcmbxBuyer->findText(v.value(0).toString())).toInt();
                f->SelectBuyer(idr);
            });
            break;
        default:
            break;
    }
}

void TBznDolgListnr::HandleCommand(const Broker::ICommandPtr& command) {
    using namespace Broker;
    // Only these six commands can change a buyer's debt; every other command returns without
    // refreshing.
    switch (command->GetCommandId()) {
        case cmdInvoiceClosed:
        case cmdPaymentsChanged:
        case cmdSalePosted:
        case cmdReturnPosted:
        case cmdReloadIncomingTransfers:
        case cmdInvoiceDelete:
            break;
        default:
            return;
    }
    TfrmBznal* f = GetForm();
    if (!f || !dolg_) return;
    // The buyer shown in the window, by number: two buyers may share a short name.
    RunCommand(command, [this, f] { dolg_->RefreshBuyer(f->CurrentBuyer()); });
}

}  // namespace noncash
