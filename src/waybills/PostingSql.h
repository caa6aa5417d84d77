#pragma once

#include <QString>
#include <QStringList>

namespace waybills::posting_sql {

// The statements of a posting, in the program's SQL dialect. The waybill number is the parameter
// :idnakl; the place (1 or 2, checked by the caller) only picks the stock column rest1 or rest2.

// The statement that moves a kind's lines into the stock of the place: receipts, stocktakings,
// corrections and customer returns add the quantities, sales, write-offs and returns to a supplier
// take them away, a transfer takes them from the place and adds them to the other one. A receipt
// also carries its prices, unit and catalogue number into the catalogue, where the line has them. Every
// joined line applies on its own, so two lines of one article move its stock by their sum. Empty for an
// unknown kind.
QString StockStatement(int idk, int place);

// The receipt's lines whose selling price differs from the catalogue's, each repeated `repeat`
// times (by a cross join with the first `repeat` articles), ordered by name: idgoods, mark, IDmark,
// ided, price, idnakl. Run before the stock statement, while the old prices are in place.
QString NewPriceSelect(int repeat);

// Every line records the stock of the place after posting (for a transfer, of the place the goods
// left) and the posting moment, the parameter :saletime.
QString LineStockStatement(int place);

QString MarkPostedStatement();

}  // namespace waybills::posting_sql
