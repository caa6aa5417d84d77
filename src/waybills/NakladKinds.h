#pragma once

#include <QString>
#include <QVariant>

namespace waybills {

// Kind.idk of the eight kinds of waybill.
enum NakladKind : int {
    kReceipt = 1,         // receipt from a supplier
    kSale = 2,            // retail sale, or to a named buyer
    kStocktaking = 3,     // stocktaking: lines hold counted minus recorded
    kCorrection = 4,      // correction of one article's stock
    kTransfer = 5,        // transfer between the shop and the warehouse
    kCustomerReturn = 6,  // return from a customer
    kWriteOff = 7,        // write-off of defective goods
    kSupplierReturn = 8,  // return to a supplier
};

// Owner.idow of the two stock places; the number also picks the stock column rest1 or rest2.
enum Place : int { kShop = 1, kWarehouse = 2 };

// Which header field the stock place of a kind follows.
enum class PlaceSource { From, To };

// How a kind looks in the waybill header and what a new waybill of it holds.
struct NakladKindInfo {
    int idk;
    QString action;          // the main-window action that creates one ("Prihod")
    QString caption;         // its caption ("Приход")
    int idow, otkogo, komu;  // a new waybill's place, "from" and "to"
    QString fromLabel;
    QString toLabel;  // empty when the "to" field is hidden
    bool toVisible;
    QString fromSql;  // the lists of the two drop-downs, each giving id and name
    QString toSql;    // for a transfer, see KomuSql
    PlaceSource placeFollows;
};

// The kind's description; null for a kind outside 1..8.
const NakladKindInfo* KindInfo(int idk);

// The "to" list of a kind; a transfer's never offers the "from" place.
QString KomuSql(int idk, int otkogo);

// The stock place the header gives: "to" for receipts and customer returns, "from" for the others;
// any other kind keeps the current place.
int PlaceFromHeader(int idk, int otkogo, int komu, int currentPlace);

// The other stock place of a transfer: the warehouse for the shop, the shop otherwise.
inline int OtherPlace(int place) {
    return place == kShop ? kWarehouse : kShop;
}

// Whether a header field counts as filled: neither Null nor 0.
inline bool IsFilled(const QVariant& v) {
    return !v.isNull() && v.isValid() && v.toLongLong() != 0;
}

// The header check before posting: which fields a kind needs, the message naming the empty ones
// ("Заполните поле 'Поставщик'   'Кому'") and the field that takes the focus (the last one named).
struct RequiredFieldsCheck {
    enum class Focus { None, From, To };
    bool complete = true;
    QString message;
    Focus focus = Focus::None;
};
RequiredFieldsCheck CheckRequiredFields(int idk, const QVariant& otkogo, const QVariant& komu);

}  // namespace waybills
