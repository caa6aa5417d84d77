#include "goods/GoodsFiltering.h"

QString TGoodsFiltering::SortFieldFor(const QString& fieldName) const {
    return fieldName == QLatin1String("ID") ? QStringLiteral("idgoods") : fieldName;
}

QString TGoodsFiltering::SecondarySortFor(const QString& fieldName) const {
    return fieldName == QLatin1String("mark") ? QString() : QStringLiteral("mark");
}
