/*
 * Holds the table of the eight waybill kinds and the rules built on it. KindInfo returns entry
 * idk-1 of a static array, so an entry's place in the array ties it to its kind id. Each entry
 * carries the kind's names, the two party labels, whether the to-party shows, the SQL of both
 * party lists and which party sets the stock place. KomuSql and PlaceFromHeader give an empty
 * statement and the current place for an unknown kind. CheckRequiredFields reports no missing
 * field for one.
 */
#include "waybills/NakladKinds.h"

#include <array>

namespace waybills {

namespace {

const QString kOwners = QStringLiteral("select idow as id,owner as name from Owner");
// Gives id 0 for every owner row; serves as the to-list of the kinds whose to-party is hidden.
const QString kHiddenTo = QStringLiteral("select 0 as id,owner as name from Owner");

std::array<NakladKindInfo, 8> makeKinds() {
    const QString owners = kOwners;
    return {{
        {kReceipt, QStringLiteral("Prihod"), QStringLiteral("Приход"), kShop, 0, kShop,
         QStringLiteral("Поставщик"), QStringLiteral("Кому"), true,
         QStringLiteral("select idr as id,nik as name from Rekvizit where special=2"), owners,
         PlaceSource::To},
        {kSale, QStringLiteral("Sale"), QStringLiteral("Продажа"), kShop, kShop, 0, QStringLiteral("Отдел"),
         QStringLiteral("Кому"), true,
         QStringLiteral("select idow as id,owner as name from Owner where idow in (1,2)"),
         QStringLiteral("select idr as id, nik as name from Rekvizit where special = 3 union select 0 as id,"
                        "'Розница' as name from Rekvizit  order by name"),
         PlaceSource::From},
        {kStocktaking, QStringLiteral("Inventory"), QStringLiteral("Переучет"), kShop, kShop, 0,
         QStringLiteral("Отдел"), QString(), false, owners, kHiddenTo, PlaceSource::From},
        {kCorrection, QStringLiteral("EditNaklad"), QStringLiteral("Исправление"), kShop, kShop, 0,
         QStringLiteral("Отдел"), QString(), false, owners, kHiddenTo, PlaceSource::From},
        {kTransfer, QStringLiteral("Rollgoods"), QStringLiteral("Переброска"), kWarehouse, kWarehouse, kShop,
         QStringLiteral("От кого"), QStringLiteral("Кому"), true, owners,
         QStringLiteral("select idow as id,owner as name from Owner where idow<>"), PlaceSource::From},
        {kCustomerReturn, QStringLiteral("Return"), QStringLiteral("Возврат"), kShop, 0, kShop,
         QStringLiteral("От кого"), QStringLiteral("Кому"), true,
         QStringLiteral("select 0 as id, null as name from Owner union select idr as id, nik as name from "
                        "Rekvizit where special = 3 order by name"),
         QStringLiteral("select idow as id,owner as name from Owner where idow = 1"), PlaceSource::To},
        {kWriteOff, QStringLiteral("Brak"), QStringLiteral("Брак"), kShop, kShop, 0, QStringLiteral("Отдел"),
         QString(), false, owners, kHiddenTo, PlaceSource::From},
        {kSupplierReturn, QStringLiteral("actVzvrtPostav"), QStringLiteral("Возврат постав."), kShop, kShop,
         0, QStringLiteral("От кого"), QStringLiteral("Кому"), true,
         QStringLiteral("select idow as id,owner as name from Owner where (idow = 1) or (idow = 2)"),
         QStringLiteral("select 0 as id, null as name from Rekvizit union select idr as id, nik as name from "
                        "Rekvizit where special = 2 order by name"),
         PlaceSource::From},
    }};
}

}  // namespace

const NakladKindInfo* KindInfo(int idk) {
    // Built on the first call; ids outside 1..8 give null.
    static const std::array<NakladKindInfo, 8> kinds = makeKinds();
    if (idk < 1 || idk > int(kinds.size())) return nullptr;
    return &kinds[size_t(idk - 1)];
}

QString KomuSql(int idk, int otkogo) {
    const NakladKindInfo* k = KindInfo(idk);
    if (!k) return {};
    // The transfer's to-list leaves out the from-party: with otkogo 3 the statement ends in "where
    // idow<>3".
    if (idk == kTransfer) return k->toSql + QString::number(otkogo);
    return k->toSql;
}

int PlaceFromHeader(int idk, int otkogo, int komu, int currentPlace) {
    const NakladKindInfo* k = KindInfo(idk);
    if (!k) return currentPlace;
    // Receipt and customer return take the place from komu, every other kind from otkogo;
    // currentPlace only survives an unknown kind.
    return k->placeFollows == PlaceSource::To ? komu : otkogo;
}

RequiredFieldsCheck CheckRequiredFields(int idk, const QVariant& otkogo, const QVariant& komu) {
    bool needFrom = false, needTo = false;
    switch (idk) {
        case kReceipt:
        case kTransfer:
            needFrom = needTo = true;
            break;
        case kSale:
        case kStocktaking:
        case kCorrection:
        case kWriteOff:
            needFrom = true;
            break;
        case kCustomerReturn:
        case kSupplierReturn:
            needTo = true;
            break;
        default:
            break;
    }
    RequiredFieldsCheck check;
    const NakladKindInfo* k = KindInfo(idk);
    QString names;
    // k is read only when a field is needed, which happens only for the eight known kinds.
    if (needFrom && !IsFilled(otkogo)) {
        names += QStringLiteral("'%1'").arg(k->fromLabel);
        check.focus = RequiredFieldsCheck::Focus::From;
    }
    // The later check wins the focus: when both fields are empty, the message names both and the
    // focus goes to the to-party.
    if (needTo && !IsFilled(komu)) {
        names += QStringLiteral("   '%1'").arg(k->toLabel);
        check.focus = RequiredFieldsCheck::Focus::To;
    }
    if (!names.isEmpty()) {
        check.complete = false;
        check.message = QStringLiteral("Заполните поле ") + names;
    }
    return check;
}

}  // namespace waybills
