/*
 * Maps goods columns to sort keys: ID sorts by the numeric idgoods, and every column other than
 * mark gets mark as tie-breaker.
 */
#include "goods/GoodsFiltering.h"

QString TGoodsFiltering::SortField(const QString& fieldName) {
    return fieldName == QLatin1String("ID") ? QStringLiteral("idgoods") : fieldName;
}

QString TGoodsFiltering::SortFieldFor(const QString& fieldName) const {
    return SortField(fieldName);
}

QString TGoodsFiltering::SecondarySortFor(const QString& fieldName) const {
    return fieldName == QLatin1String("mark") ? QString() : QStringLiteral("mark");
}
