/*
 * Translates the column kinds into SQLite declared types and builds the quoted names, literals and
 * column definitions that the generated CREATE and ALTER statements are assembled from.
 */
#include "db/SchemaModel.h"

namespace db {

QString declaredType(ColType type, int size) {
    switch (type) {
        case ColType::Counter:
        case ColType::Integer:
        case ColType::YesNo:
            return QStringLiteral("INTEGER");
        case ColType::Single:
        case ColType::Float:
            return QStringLiteral("REAL");
        case ColType::Currency:
            return QStringLiteral("NUMERIC(19,4)");
        case ColType::Date:
            return QStringLiteral("DATETIME");
        case ColType::Text:
            // Text 255 gives TEXT(255); a size of 0 gives plain TEXT.
            return size > 0 ? QStringLiteral("TEXT(%1)").arg(size) : QStringLiteral("TEXT");
        case ColType::Memo:
            return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString quoteIdent(const QString& name) {
    QString inner = name;
    // a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString sqlLiteral(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QStringLiteral("NULL");
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QString::number(value.toLongLong());
        case QMetaType::Double:
            // Doubles are written with 17 significant digits so the stored value reads back the
            // same.
            return QString::number(value.toDouble(), 'g', 17);
        case QMetaType::Bool:
            // true is written as -1, as for YesNo columns.
            return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        default: {
            QString text = value.toString();
            // Any other value is written as quoted text, so O'Brien becomes 'O''Brien'.
            text.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + text + QLatin1Char('\'');
        }
    }
}

QString columnDefinition(const QString& name, ColType type, int size, const QVariant& defaultValue) {
    QString def = quoteIdent(name) + QLatin1Char(' ') + declaredType(type, size);
    switch (type) {
        // A counter takes no DEFAULT; any value passed in is ignored.
        case ColType::Counter:
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            break;
        case ColType::YesNo:
            // Yes/No is never null; true is stored as -1.
            def += QStringLiteral(" NOT NULL DEFAULT ") +
                   (defaultValue.isNull() ? QStringLiteral("0") : sqlLiteral(defaultValue));
            break;
        default:
            if (!defaultValue.isNull()) def += QStringLiteral(" DEFAULT ") + sqlLiteral(defaultValue);
            break;
    }
    return def;
}

}  // namespace db
