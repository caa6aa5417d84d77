#pragma once

#include <QMetaType>
#include <QVariant>

// True for a value that holds a number (any integer or floating type); Null, text, dates and
// Booleans are not numbers.
inline bool isNumberValue(const QVariant& v) {
    if (v.isNull()) return false;
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}
