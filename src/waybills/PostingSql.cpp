/*
 * Builds the SQL text of each posting step for the caller to run with :idnakl bound. The stock
 * statements share one update that joins Goods to the waybill's Journal lines. The place number is
 * spliced into the rest column name, so it must already be valid.
 */
#include "waybills/PostingSql.h"

#include "waybills/NakladKinds.h"

namespace waybills::posting_sql {

namespace {

// kJoin ends with "set " so that the assignments follow directly, and kWhere limits the update to
// the lines of one waybill.
const QString kJoin = QStringLiteral("update Goods g inner join Journal j on g.idgoods=j.idgoods set ");
const QString kWhere = QStringLiteral(" where j.idnakl=:idnakl");

// g.restN=IIF(IsNull(g.restN),0,g.restN)<sign>IIF(IsNull(j.amount),0,j.amount)
QString moveStock(int place, QChar sign) {
    // Both %1 are replaced, and Null stock or amount counts as 0. For example, place 2, sign '+',
    // rest2 Null and amount 5 set rest2 to 5, not Null.
    return QStringLiteral("g.rest%1=IIF(IsNull(g.rest%1),0,g.rest%1)%2IIF(IsNull(j.amount),0,j.amount)")
        .arg(place)
        .arg(sign);
}

}  // namespace

QString StockStatement(int idk, int place) {
    switch (idk) {
        case kReceipt:
            // A value the line does not carry (Null, or an empty catalogue number) keeps the
            // catalogue's.
            return kJoin +
                   QStringLiteral(
                       "g.price=IIF(IsNull(j.price),g.price,j.price), "
                       "g.zak=IIF(IsNull(j.zak),g.zak,j.zak), ") +
                   moveStock(place, u'+') +
                   QStringLiteral(
                       ", g.ided=IIF(IsNull(j.ided),g.ided,j.ided), "
                       "g.catnomer=IIF(IsNull(j.catnomer),g.catnomer,IIF(j.catnomer=\"\",g.catnomer,j."
                       "catnomer))") +
                   kWhere;
        case kSale:
        case kWriteOff:
        case kSupplierReturn:
            return kJoin + moveStock(place, u'-') + kWhere;
        case kStocktaking:
        case kCorrection:
        case kCustomerReturn:
            return kJoin + moveStock(place, u'+') + kWhere;
        case kTransfer:
            // Both stock columns change in one statement: minus at this place, plus at OtherPlace.
            return kJoin + moveStock(place, u'-') + QStringLiteral(", ") +
                   moveStock(OtherPlace(place), u'+') + kWhere;
        default:
            // An unknown kind gives an empty string.
            return {};
    }
}

QString NewPriceSelect(int repeat) {
    // The cross join with TOP repeat rows of Goods yields each mismatching line repeat times;
    // repeat 3 gives three rows per line, fewer if Goods has fewer articles.
    return QStringLiteral(
               "select j.idgoods, g.mark, g.idgoods & \"  \" & g.mark as IDmark, j.ided,j.price,j.idnakl "
               "from "
               "(Goods g inner join Journal j on g.idgoods=j.idgoods) , (select TOP %1 gg.idgoods from Goods "
               "gg) "
               "where (j.price<>g.price) and (j.idnakl=:idnakl) order by g.mark")
        .arg(repeat);
}

QString LineStockStatement(int place) {
    // Copies the place's stock column into each line's frest, together with the :saletime
    // parameter.
    return kJoin + QStringLiteral("j.frest=g.rest%1, j.saletime = :saletime").arg(place) + kWhere;
}

QString MarkPostedStatement() {
    // Sets the done flag that Delete in the waybill store refuses on.
    return QStringLiteral("update Naklad set done = true where idnakl=:idnakl");
}

}  // namespace waybills::posting_sql
