#pragma once

#include "pricing/PriceChange.h"

class ICatalogue;
class QWidget;

namespace db {
class TDataMod;
}

namespace pricing {

// The work of the catalogue's price, order, tag and price list actions, done on the open catalogue
// through ICatalogue. Failures are shown as message boxes; nothing here throws.
namespace actions {

// A price change of the selected articles (the current one when none is selected) in one
// transaction, with a progress bar that can cancel (and so roll back) a long change. The selection
// is cleared and the list read again at the end, also after a failure.
void ChangePrices(ICatalogue& catalogue, PriceKind kind, double percent);
// The need for 1 to 4 weeks, then the list read again with the order column titled for the weeks.
void ComputeOrder(ICatalogue& catalogue, int weeks);
// Forces the selected articles into the order (include) or out of it.
void MarkForOrder(ICatalogue& catalogue, bool include);
// "Список заказа": the order list in the preview.
void ZakazReport(ICatalogue& catalogue);
// "Экспорт списка в Excel": the order as a spreadsheet, opened in the desktop's spreadsheet program.
void SendListToSpreadsheet(ICatalogue& catalogue);
// "Прайс-лист" of the sections chosen in the tree.
void PriceList(ICatalogue& catalogue);
// "Печать ценников": tags of the marked articles of the list, or of the whole list.
void PreviewCennic(ICatalogue& catalogue);
// "Настроить ценник": the settings window, one at a time.
void EditCennic(ICatalogue& catalogue);
// "Ценники" of a waybill: only the prices its posting changed (when asked for and present), or
// every line.
void NakladCennic(QWidget* owner, db::TDataMod& data);

}  // namespace actions

}  // namespace pricing
