/*
 * Keeps the chk, mark and sold fields out of the column menu.
 */
#include "goods/GoodsGridGlobMenu.h"

#include <QStringList>

bool TGoodsGridGlobMenu::IsMenuColumn(const QString& fieldName) const {
    static const QStringList kept = {QStringLiteral("chk"), QStringLiteral("mark"), QStringLiteral("sold")};
    return !kept.contains(fieldName);
}
