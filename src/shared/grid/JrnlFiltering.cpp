/*
 * Sorts the person column by idprsn; other fields sort by themselves.
 */
#include "shared/grid/JrnlFiltering.h"

QString TJrnlFiltering::SortFieldFor(const QString& fieldName) const {
    return fieldName == QLatin1String("person") ? QStringLiteral("idprsn") : fieldName;
}
