/*
 * Carries out the catalogue's price, order, tag and price list actions on the catalogue that
 * ICatalogue stands for, each as a free function called by the module's registered handlers. Each
 * action first fetches the goods list and the connection from the catalogue, and returns quietly
 * when one is missing. It then runs its database and report work inside ui::guarded. The actions
 * that change stored data clear the row selection and call goodsChangedBehind afterwards, so the
 * list shows what the database now holds.
 */
#include "pricing/PricingActions.h"

#include <QPointer>
#include <QProgressDialog>

#include "core/ExcelExport.h"
#include "core/ICatalogue.h"
#include "db/DataMod.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "pricing/CennicPref.h"
#include "pricing/CennicRep.h"
#include "pricing/ExportReports.h"
#include "pricing/OrderPlan.h"
#include "pricing/TagSources.h"
#include "shared/pricetags/NewPriceFile.h"

namespace pricing::actions {

namespace {

// A modal box with a single Ok button, used for the "no data" notices and the purchase-price
// notice.
void info(const QString& text) {
    ui::Dialogs::instance().messageBox(text, QStringLiteral("Информация"), ui::Icon::Information, ui::Ok);
}

// Picks the noun form that goes with n: last digit 1 except 11 gives the first form, last digit 2
// to 4 except 12 to 14 gives the second, and anything else gives the third. For example, 21 gives
// one, 22 gives few, and both 12 and 25 give many.
QString form(int n, const char* one, const char* few, const char* many) {
    const int m10 = n % 10, m100 = n % 100;
    if (m10 == 1 && m100 != 11) return QString::fromUtf8(one);
    if (m10 >= 2 && m10 <= 4 && (m100 < 12 || m100 > 14)) return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

// A change of this many articles or more shows its progress once it takes longer than a moment.
constexpr int kProgressFrom = 200;

}  // namespace

// Reads the ids of the selected rows (or of the current row) and hands them all to
// TPriceChange::apply in one call. Afterwards it refreshes the catalogue whatever the outcome.
void ChangePrices(ICatalogue& c, PriceKind kind, double percent) {
    data::Dataset* list = c.goodsList();
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!list || !conn) return;
    QList<qint64> ids;
    // If reading the ids fails, ids stays empty and the action ends as if nothing were selected.
    ui::guarded([&] { ids = c.selectedOrCurrentIds(); });
    if (ids.isEmpty()) {
        c.clearRowSelection();
        return;
    }
    PriceChangeResult result;
    bool done = false;
    {
        // The dialog lives only for this block, so it is destroyed before the list is refreshed
        // and before any message appears.
        std::unique_ptr<QProgressDialog> progress;
        // Changes of fewer articles get no dialog; p then stays null and the callback below simply
        // keeps going.
        if (ids.size() >= kProgressFrom) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Изменение цен ..."),
                                                         QStringLiteral("Отмена"), 0, int(ids.size()),
                                                         c.catalogueWindow());
            progress->setObjectName(QStringLiteral("PriceChangeProgress"));
            progress->setWindowTitle(QStringLiteral("Наценка"));
            progress->setWindowModality(Qt::WindowModal);
            // The dialog appears only if the change is still running after 400 milliseconds.
            progress->setMinimumDuration(400);
            // With autoClose and autoReset off, reaching the maximum neither hides the dialog nor
            // clears its cancel flag while apply is still running.
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        // The callback gets the raw pointer; the dialog outlives apply because both live inside
        // this block.
        QProgressDialog* p = progress.get();
        ui::guarded([&] {
            // apply reports how many articles are done. The callback moves the bar and returns
            // false once Cancel has been pressed, which ends the change.
            result = TPriceChange::apply(*conn, ids, kind, percent, c.roundPrices(), [p](int n, int) {
                if (!p) return true;
                p->setValue(n);
                return !p->wasCanceled();
            });
            // done stays false when apply throws, and that suppresses the purchase-price notice
            // below.
            done = true;
        });
    }
    // Also after a failure or a cancel: the selection goes and the list shows what is stored.
    c.clearRowSelection();
    // Reads the list again, so the rows show the stored prices after success, cancel or failure
    // alike.
    ui::guarded([&] { c.goodsChangedBehind(); });
    // Articles without a purchase price were left unchanged by apply, and the notice counts them.
    // For example, n=3 gives "3 товара без закупочной цены: их цена не изменена."
    if (done && !result.withoutPurchasePrice.empty()) {
        const int n = int(result.withoutPurchasePrice.size());
        info(QStringLiteral("%1 %2 без закупочной цены: %3 цена не изменена.")
                 .arg(n)
                 .arg(form(n, "товар", "товара", "товаров"))
                 .arg(n == 1 ? QStringLiteral("его") : QStringLiteral("их")));
    }
}

// Titles the order column for the chosen number of weeks first, then has TOrderPlan compute the
// order over that many weeks.
void ComputeOrder(ICatalogue& c, int weeks) {
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!conn) return;
    c.showOrderWeeks(weeks);
    try {
        TOrderPlan::ComputeOrder(*conn, weeks);
    } catch (const EOrderPlan&) {
        ui::showError(TOrderPlan::computeErrorMessage());
        return;
    } catch (const Exception& e) {
        ui::showError(e.message());
        return;
    }
    // Entering the order view reads the list itself afterwards.
    if (c.isOrderView()) ui::guarded([&] { c.goodsChangedBehind(); });
}

// Works only in the order view, on an active list with rows. The selected ids are forced in or
// out, and then the list is read again.
void MarkForOrder(ICatalogue& c, bool include) {
    data::Dataset* list = c.goodsList();
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!list || !conn || !c.isOrderView() || !list->isActive() || list->isEmpty()) return;
    ui::guarded([&] {
        const QList<qint64> ids = c.selectedOrCurrentIds();
        TOrderPlan::MarkForOrder(*conn, ids, include);
    });
    // This call is outside guarded, so the selection is cleared even when marking failed.
    c.clearRowSelection();
    ui::guarded([&] { c.goodsChangedBehind(); });
}

// Fills the export table for the sections chosen in the tree and previews the order list built
// from it.
void ZakazReport(ICatalogue& c) {
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!conn) return;
    ui::guarded(
        [&] {
            // The third argument is fixed to true here, whereas SendListToSpreadsheet passes
            // isOrderView() and PriceList passes false.
            TOrderPlan::FillExportTable(*conn, c.selectedSectionIds(), true);
            QString firm;
            // A missing own firm is not an error here: firm stays empty and the report is still
            // built.
            try {
                firm = TOrderPlan::OwnFirmLine(*conn);
            } catch (const ENoOwnFirm&) {
            }
            TExportReport report(conn, TExportReport::Kind::OrderList, firm);
            // An empty report gets a notice instead of an empty preview.
            if (report.isEmpty()) {
                info(QStringLiteral("Нет данных для отчета"));
                return;
            }
            report.Preview();
        },
        {}, QStringLiteral("Ошибка: "));
}

// Exports the rows of TOrderPlan's spreadsheet select, headed by the own firm line and titled with
// today's date.
void SendListToSpreadsheet(ICatalogue& c) {
    data::Dataset* list = c.goodsList();
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!list || !conn || !list->isActive() || list->isEmpty()) return;
    ui::guarded([&] {
        TOrderPlan::FillExportTable(*conn, c.selectedSectionIds(), c.isOrderView());
        QString header;
        // Unlike in ZakazReport, a missing own firm stops the export here with TOrderPlan's
        // message.
        try {
            header = TOrderPlan::OwnFirmLine(*conn);
        } catch (const ENoOwnFirm&) {
            ui::showError(TOrderPlan::noOwnFirmMessage());
            return;
        }
        // rows, source and model are locals declared in this order, so each is destroyed after the
        // objects that point at it, once ExportToExcel has returned.
        data::Dataset rows(QStringLiteral("ZakazExcel"));
        rows.setConnection(conn);
        rows.setSql(TOrderPlan::spreadsheetSelect());
        rows.open();
        data::DataSource source;
        source.setDataset(&rows);
        data::DatasetModel model(&source);
        ExportToExcel(&model, QStringLiteral("Zakaz"), header,
                      TOrderPlan::spreadsheetTitle(QDate::currentDate()));
    });
}

// Not offered in the order view. The third argument false and the PriceList kind give the price
// list of the chosen sections.
void PriceList(ICatalogue& c) {
    data::Dataset* list = c.goodsList();
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!list || !conn || !list->isActive() || c.isOrderView()) return;
    ui::guarded([&] {
        TOrderPlan::FillExportTable(*conn, c.selectedSectionIds(), false);
        // ENoOwnFirm is not caught here, so a missing own firm leaves the lambda and ends the
        // action through ui::guarded.
        const QString firm = TOrderPlan::OwnFirmLine(*conn);
        TExportReport report(conn, TExportReport::Kind::PriceList, firm);
        if (report.isEmpty()) {
            info(QStringLiteral("Нет данных для отчета"));
            return;
        }
        report.Preview();
    });
}

// Builds a tag sheet of the catalogue list: the checked rows, or the whole list, with each tag
// repeated as the saved settings say.
void PreviewCennic(ICatalogue& c) {
    data::Dataset* list = c.goodsList();
    const sql::ConnectionPtr conn = c.catalogueConnection();
    if (!list || !conn) return;
    ui::guarded([&] {
        const TCennicSettings s = TCennicSettings::load();
        // Leaves edit mode before the rows are read.
        if (list->isEditing()) list->checkBrowseMode();
        const std::vector<TagRow> rows = TTagSources::fromGoodsList(*list, s.repeat);
        // The footer carries the own firm's name and today's date.
        TCennicRep rep(rows, s, TagFooter(TTagSources::ownFirmName(*conn), QDate::currentDate()));
        rep.PreviewTags();
    });
}

void EditCennic(ICatalogue& c) {
    ui::guarded([&] { TCennicPref::openFor(c); });
}

// Builds tags for the waybill currently in NakladQuery; without an active head row, only the
// notice is shown.
void NakladCennic(QWidget* owner, db::TDataMod& data) {
    const sql::ConnectionPtr conn = data.MakConn();
    data::Dataset& head = data.NakladQuery;
    if (!conn || !head.isActive() || head.isEmpty()) {
        info(QStringLiteral("Нет данных для отчета"));
        return;
    }
    ui::guarded([&] {
        if (head.isEditing()) head.checkBrowseMode();
        // idnakl selects the waybill for both tag sources, and idk decides whether the new-price
        // file is consulted.
        const qint64 idnakl = head.value(QStringLiteral("idnakl")).toLongLong();
        const int idk = head.value(QStringLiteral("idk")).toInt();
        const TCennicSettings s = TCennicSettings::load();
        std::vector<TagRow> rows;
        // New prices are offered only when idk is 1. A Yes takes them; a No or an empty result
        // falls through to every line of the waybill.
        if (idk == 1) {
            std::vector<TagRow> changed =
                TTagSources::newPrices(*conn, pricetags::TNewPriceFile::defaultPath(), idnakl);
            if (!changed.empty() &&
                ui::Dialogs::instance().messageBox(QStringLiteral("Показать только новые цены?"),
                                                   QStringLiteral("Подтверждение"), ui::Icon::Question,
                                                   ui::Yes | ui::No, ui::Yes) == ui::Yes)
                rows = std::move(changed);
        }
        // The waybill rows are repeated with s.repeat, while the new-price rows above are used as
        // read.
        if (rows.empty()) rows = TTagSources::waybill(*conn, idnakl, s.repeat);
        // This branch is also reached when the waybill has no journal lines.
        if (rows.empty()) {
            info(QStringLiteral("Нет данных для отчета"));
            return;
        }
        TCennicRep rep(rows, s, TagFooter(TTagSources::ownFirmName(*conn), QDate::currentDate()));
        rep.PreviewTags();
    });
    (void)owner;
}

}  // namespace pricing::actions
