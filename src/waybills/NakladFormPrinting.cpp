// The waybill window's printed forms: the work is TNakladPrinting's, the window chooses the lines,
// the firm and the file and shows the result.
#include <QDir>

#include "db/DataMod.h"
#include "platform/UserFolders.h"
#include "platform/reportengine/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/reportmaker/IFRExport.h"
#include "waybills/LinePrices.h"
#include "waybills/NakladForm.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladLinesGrid.h"
#include "waybills/NakladPrinting.h"
#include "waybills/SpreadsheetOpener.h"

namespace waybills {

namespace {

// Shows a prepared report; the preview's PDF button saves it through the export of the reports.
void preview(const reportengine::PreparedReport& report, const QString& title) {
    // The callback gets the report as the viewer holds it and writes it out through a new report
    // export named after the window's title.
    reportengine::ReportViewer::instance().show(report, [title](const reportengine::PreparedReport& shown) {
        reportmaker::IFRExportPtr e = reportmaker::NewFRExport();
        e->SetName(title);
        e->ExportReport(shown);
    });
}

}  // namespace

// A positive id is used as given. Otherwise the first Rekvizit row with special=1, ordered by nik
// then idr, is taken. No connection or no such row gives 0. Example: idr 0 with rows (nik 'Б', idr
// 3) and (nik 'А', idr 7) gives 7.
qint64 TNakladForm::firmOrFirst(qint64 idr) const {
    if (idr > 0) return idr;
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn) return 0;
    const QVariant first =
        conn->scalar(QStringLiteral("select top 1 idr from Rekvizit where special=1 order by nik, idr"));
    return first.isNull() ? 0 : first.toLongLong();
}

void TNakladForm::printSpreadsheet(qint64 idr, bool receipt) {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn || !hasWaybill()) return;
    // Nothing is written when finishEdits refuses, so the file never misses an edit it could not
    // store.
    if (!finishEdits()) return;
    const QString form = receipt ? QStringLiteral("Товарный чек") : QStringLiteral("Накладная");
    data::Dataset& lines = data_.JournalQuery;
    // The current line is null when the line list is closed or empty; the condition is then built
    // from the grid's selection together with that null.
    const QVariant current =
        lines.isActive() && !lines.isEmpty() ? lines.value(QStringLiteral("idoper")) : QVariant();
    const QString condition = TLinePrices::SelectedLinesCondition(current, grid_->selectedIdopers());
    const qint64 number = currentNumber();
    QString out;
    try {
        const qint64 firm = firmOrFirst(idr);
        TNakladPrinting printing(conn);
        const QString folder = GetDocumentsFolder();
        // The base name joins the form and the waybill number, e.g. "Товарный чек №42", with the
        // .xlsx extension.
        out = TNakladPrinting::FreeFileName(folder, form + QStringLiteral(" №") + QString::number(number),
                                            QStringLiteral(".xlsx"));
        if (receipt)
            printing.SalesReceipt(firm, number, condition, out);
        else
            printing.CustomerWaybill(firm, number, condition, out);
    } catch (const ENoOwnFirm& e) {
        // A missing own firm shows its own message as is; every other failure below also names the
        // form that failed.
        ui::showError(e.message());
        return;
    } catch (const Exception& e) {
        ui::showError(QStringLiteral("Не удалось создать отчет  \"%1\"\n%2").arg(form, e.message()));
        return;
    }
    // Reached only when the printing threw nothing, so out names the file just written.
    OpenSpreadsheet(out);
}

void TNakladForm::PrintSalesReceipt(qint64 idr) {
    printSpreadsheet(idr, true);
}

void TNakladForm::PrintWaybill(qint64 idr) {
    printSpreadsheet(idr, false);
}

void TNakladForm::PrintWithRequisites(qint64 idr) {
    const sql::ConnectionPtr conn = data_.MakConn();
    // Only sales have the form with requisites; other kinds return without a message.
    if (!conn || !hasWaybill() || kind_ != kSale) return;
    if (!finishEdits()) return;
    ui::guarded([&] {
        const qint64 firm = firmOrFirst(idr);
        // The chosen firm becomes the current own firm.
        if (data_.qrySPD.isActive()) data_.qrySPD.locate(QStringLiteral("idr"), firm);
        TNakladPrinting printing(conn);
        const reportengine::PreparedReport report = printing.RequisitesWaybill(firm, currentNumber());
        preview(report, printing.Title());
    });
}

// Needs no firm, so unlike the form with requisites it works for every kind.
void TNakladForm::PrintInternal() {
    const sql::ConnectionPtr conn = data_.MakConn();
    if (!conn || !hasWaybill()) return;
    if (!finishEdits()) return;
    ui::guarded([&] {
        TNakladPrinting printing(conn);
        const reportengine::PreparedReport report = printing.InternalWaybill(currentNumber());
        preview(report, printing.Title());
    });
}

}  // namespace waybills
