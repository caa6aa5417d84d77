/*
 * Implements a dataset column. Reads and writes go through the owning dataset's readField,
 * readOldValue and writeField. The typed getters convert whatever variant the active row holds.
 * formatValue and formatEditValue turn a value into display or edit text, and setEditText parses
 * user text back before storing it. coerce maps any variant onto the stored form of the field's
 * type: qlonglong integers, double floats, -1/0 Booleans, and dates as day numbers. The onGetText
 * and onSetText hooks, when set, rewrite or replace the text conversions.
 */
#include "platform/data/Field.h"

#include <cmath>

#include "platform/data/Dataset.h"
#include "platform/data/DisplayFormat.h"

namespace data {

bool isTextType(FieldType t) {
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::Memo;
}
bool isIntegerType(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Word ||
           t == FieldType::LargeInt || t == FieldType::AutoInc;
}
bool isFloatType(FieldType t) {
    return t == FieldType::Float || t == FieldType::Currency;
}
bool isNumericType(FieldType t) {
    return isIntegerType(t) || isFloatType(t);
}
bool isDateType(FieldType t) {
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

Field::Field(Dataset* dataset, QString name, FieldType type, int size, FieldKind kind)
    : dataset_(dataset), name_(std::move(name)), type_(type), size_(size), kind_(kind) {
    // Calculated and lookup fields start with no update flags, while data fields keep the InUpdate
    // default. Later setUpdateFlags calls can still change either.
    if (kind_ != FieldKind::Data) updateFlags_ = NoUpdate;
}

// Searches the dataset's field list by identity, so the cost grows with the field count. It gives
// -1 for a field not in that list.
int Field::index() const {
    const auto& fs = dataset_->fields();
    for (size_t i = 0; i < fs.size(); ++i)
        if (fs[i].get() == this) return int(i);
    return -1;
}

// The setters return the field so that declarations can be chained.
Field& Field::setDisplayLabel(const QString& label) {
    label_ = label;
    return *this;
}
Field& Field::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    return *this;
}
Field& Field::setVisible(bool visible) {
    visible_ = visible;
    return *this;
}
Field& Field::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    return *this;
}
Field& Field::setRequired(bool required) {
    required_ = required;
    return *this;
}
Field& Field::setUpdateFlags(UpdateFlags flags) {
    updateFlags_ = flags;
    return *this;
}
Field& Field::setDefaultExpression(const QString& expr) {
    defaultExpression_ = expr;
    return *this;
}
Field& Field::setLookup(const LookupDef& def) {
    lookup_ = def;
    return *this;
}

bool Field::canModify() const {
    // Requires the Data kind, so both calculated and lookup fields always give false here.
    return !readOnly_ && kind_ == FieldKind::Data && !dataset_->isReadOnly();
}

QVariant Field::value() const {
    return dataset_->readField(*this);
}
QVariant Field::oldValue() const {
    return dataset_->readOldValue(*this);
}
void Field::setValue(const QVariant& v) {
    dataset_->writeField(*this, v);
}

QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull()) return QString();
    // Booleans give True/False here, unlike the Да/Нет of the display text.
    if (type_ == FieldType::Boolean) return asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    // Date-type fields go through formatValue, so the field's display format applies. Other
    // doubles use the general format with a decimal comma.
    if (isDateType(type_)) return formatValue(v);
    if (v.typeId() == QMetaType::Double) return DisplayFormat::formatGeneral(v.toDouble());
    return v.toString();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        // Text that does not parse as a number reads as 0, and so does null.
        return DisplayFormat::parseNumber(v.toString(), d) ? d : 0.0;
    }
    return v.toDouble();
}

qint64 Field::asLargeInt() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    // Doubles are rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3. A string "12,7"
    // parses and gives 13.
    if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return DisplayFormat::parseNumber(v.toString(), d) ? qint64(std::llround(d)) : 0;
    }
    return v.toLongLong();
}

bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("да") || s == QLatin1String("-1") ||
               s == QLatin1String("1");
    }
    // Numeric values are true when non-zero, which covers the stored -1.
    return v.toDouble() != 0.0;
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (dt.isValid()) return dt;
    }
    // Any other value is read as a day number. A string that is neither ISO nor numeric converts
    // to 0, which is 1899-12-30.
    return DisplayFormat::fromDayNumber(v.toDouble());
}

QString Field::formatValue(const QVariant& v) const {
    QString text;
    if (v.isNull()) {
        text = QString();
    } else if (isFloatType(type_)) {
        bool ok = false;
        double d = v.toDouble(&ok);
        // QVariant's conversion does not accept a decimal comma, so text such as "12,5" is parsed
        // again here. Text that still fails is shown as it stands.
        if (!ok && v.typeId() == QMetaType::QString) ok = DisplayFormat::parseNumber(v.toString(), d);
        text = ok ? DisplayFormat::formatFloat(d, displayFormat_) : v.toString();
    } else if (isIntegerType(type_)) {
        // Without a display format, integers are shown as plain digits with no grouping.
        text = displayFormat_.isEmpty() ? QString::number(v.toLongLong())
                                        : DisplayFormat::formatFloat(v.toDouble(), displayFormat_);
    } else if (type_ == FieldType::Boolean) {
        const bool b = v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0.0;
        text = b ? QStringLiteral("Да") : QStringLiteral("Нет");
    } else if (isDateType(type_)) {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else
            dt = DisplayFormat::fromDayNumber(v.toDouble());
        text = DisplayFormat::formatDateTime(dt, displayFormat_, type_ == FieldType::Date,
                                             type_ == FieldType::Time);
    } else if (v.typeId() == QMetaType::Double) {
        text = DisplayFormat::formatFloat(v.toDouble(), displayFormat_);
    } else {
        text = v.toString();
    }
    return text;
}

QString Field::formatEditValue(const QVariant& v) const {
    if (v.isNull()) return QString();
    // Edit text ignores the display format, so a float shows as 12,5 and not, for example, 12,50
    // under "0.00".
    if (isFloatType(type_) || v.typeId() == QMetaType::Double)
        return DisplayFormat::formatGeneral(v.toDouble());
    if (isDateType(type_)) {
        const QDateTime dt = DisplayFormat::fromDayNumber(v.toDouble());
        return DisplayFormat::formatDateTime(dt, QString(), type_ == FieldType::Date,
                                             type_ == FieldType::Time);
    }
    return formatValue(v);
}

QString Field::displayText() const {
    QString text = formatValue(value());
    // The last argument tells the hook whether display text (true) or edit text (false) is being
    // produced. The hook may rewrite the text in place.
    if (onGetText) onGetText(*this, text, true);
    return text;
}

QString Field::editText() const {
    QString text = formatEditValue(value());
    if (onGetText) onGetText(*this, text, false);
    return text;
}

void Field::setEditText(const QString& text) {
    // A set hook takes over completely: no blank check, date parse or setValue happens here.
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    // Blank input clears non-text fields, while text fields store the blanks as typed.
    if (text.trimmed().isEmpty() && !isTextType(type_)) {
        setValue(QVariant());
        return;
    }
    if (isDateType(type_)) {
        const QString t = text.trimmed();
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy H:mm:ss"));
        if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy H:mm"));
        // The tries go in order: with seconds, without seconds, then date only. For example,
        // "01.02.2026 9:05" matches the second try. An unparsable date gives an invalid QDateTime,
        // which raises below.
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(t, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        if (!dt.isValid() || !dt.date().isValid())
            throw EDatasetError(QStringLiteral("'%1' не является правильной датой").arg(text));
        setValue(dt);
        return;
    }
    // Numbers and Booleans are stored as raw text, and their conversion is left to setValue.
    setValue(text);
}

QVariant Field::coerce(const QVariant& v) const {
    if (v.isNull() || !v.isValid()) return QVariant();
    const auto bad = [&] {
        return EDatasetError(QStringLiteral("'%1' не является допустимым значением для поля '%2'")
                                 .arg(v.toString(), displayLabel()));
    };
    const bool isString = v.typeId() == QMetaType::QString;
    if (isTextType(type_)) {
        // A double stored into a text field uses the general format with a decimal comma.
        if (v.typeId() == QMetaType::Double) return DisplayFormat::formatGeneral(v.toDouble());
        return v.toString();
    }
    if (isIntegerType(type_)) {
        if (isString) {
            const QString t = v.toString().trimmed();
            bool ok = false;
            // Integer text must be a whole number, so "12,5" or "12.5" raises instead of rounding.
            qint64 n = t.toLongLong(&ok);
            if (!ok) throw bad();
            return n;
        }
        // True is stored as -1, matching the database's Yes value.
        if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? -1 : 0);
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok) throw bad();
        return qlonglong(std::llround(d));
    }
    if (isFloatType(type_)) {
        double d = 0;
        if (isString) {
            if (!DisplayFormat::parseNumber(v.toString(), d)) throw bad();
            return d;
        }
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok) throw bad();
        return d;
    }
    if (type_ == FieldType::Boolean) {
        if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? -1 : 0);
        if (isString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("да") || s == QLatin1String("-1") ||
                s == QLatin1String("1"))
                return qlonglong(-1);
            // Any other text for a Boolean, such as "yes", raises. Non-text values count as true
            // when non-zero.
            if (s == QLatin1String("false") || s == QLatin1String("нет") || s == QLatin1String("0"))
                return qlonglong(0);
            throw bad();
        }
        return qlonglong(v.toDouble() != 0.0 ? -1 : 0);
    }
    if (isDateType(type_)) {
        if (v.typeId() == QMetaType::QDateTime) return DisplayFormat::toDayNumber(v.toDateTime());
        if (v.typeId() == QMetaType::QDate) return DisplayFormat::toDayNumber(v.toDate());
        if (isString) {
            QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(v.toString(), QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
            if (!dt.isValid()) throw bad();
            return DisplayFormat::toDayNumber(dt);
        }
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok) throw bad();
        return d;
    }
    // Fields of Unknown type store the value unchanged.
    return v;
}

}  // namespace data
