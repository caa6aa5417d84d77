#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace data {

class Dataset;

// Column types of a dataset. Values are kept as the database keeps them: Yes/No as -1/0, dates as a
// day number since 1899-12-30 with the time as a fraction, integers as qlonglong, floats as double.
enum class FieldType {
    Unknown,
    String,
    WideString,
    Memo,
    SmallInt,
    Integer,
    Word,
    LargeInt,
    AutoInc,  // counter: given by the database on insert
    Float,
    Currency,
    Boolean,
    Date,
    Time,
    DateTime,
};

enum class FieldKind {
    Data,        // a column of the statement
    Calculated,  // filled by the dataset's calc-fields hook
    Lookup,      // looked up in another dataset by key fields
};

// How a field takes part in writing a row back (the generated insert/update/delete).
enum UpdateFlag : int {
    NoUpdate = 0,
    InUpdate = 0x1,  // written by insert and update
    InWhere = 0x2,   // identifies the row when no key field does
    InKey = 0x4,     // identifies the row
};
using UpdateFlags = int;

bool isTextType(FieldType t);
bool isIntegerType(FieldType t);  // small integer, integer, word, large integer, counter
bool isFloatType(FieldType t);    // float or currency
bool isNumericType(FieldType t);
bool isDateType(FieldType t);  // date, time, date-time

// A lookup field shows resultField of the row of `dataset` whose lookupKeyFields equal this row's
// keyFields (several names are separated by ';').
struct LookupDef {
    Dataset* dataset = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString resultField;
};

// One column of a dataset. Owned by the dataset; reads and writes go to the dataset's active row
// (the current row, the row being edited, or the row whose calculated fields are being computed).
class Field {
public:
    Field(Dataset* dataset, QString name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Dataset* dataset() const { return dataset_; }
    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    FieldKind kind() const { return kind_; }
    bool isCalculated() const { return kind_ == FieldKind::Calculated; }
    bool isLookup() const { return kind_ == FieldKind::Lookup; }
    bool isData() const { return kind_ == FieldKind::Data; }
    // Position among the dataset's fields.
    int index() const;

    // The title shown for the field: the label when set, else the name.
    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    Field& setDisplayLabel(const QString& label);
    const QString& displayFormat() const { return displayFormat_; }
    Field& setDisplayFormat(const QString& format);
    bool isVisible() const { return visible_; }
    Field& setVisible(bool visible);
    bool isReadOnly() const { return readOnly_; }
    Field& setReadOnly(bool readOnly);
    bool isRequired() const { return required_; }
    Field& setRequired(bool required);
    UpdateFlags updateFlags() const { return updateFlags_; }
    Field& setUpdateFlags(UpdateFlags flags);
    // Text assigned to the field of a new row before the new-record hook runs ("0").
    const QString& defaultExpression() const { return defaultExpression_; }
    Field& setDefaultExpression(const QString& expr);
    const LookupDef& lookup() const { return lookup_; }
    Field& setLookup(const LookupDef& def);
    // Declared fields come from the program; automatic ones were made for result columns on open.
    bool isAutomatic() const { return automatic_; }
    // Whether the user may change the value (the field and its dataset are not read-only, it is not
    // a lookup and, for a calculated field, never).
    bool canModify() const;

    // Value of the active row. Null when the dataset has no active row.
    QVariant value() const;
    // Value before the current edit (equals value() in browse state).
    QVariant oldValue() const;
    // Converts to the field's type and stores in the active row; the dataset must be in edit or
    // insert state (or computing calculated fields). Raises EDatasetError for a value of a wrong type.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }
    bool isNull() const { return value().isNull(); }

    QString asString() const;
    double asFloat() const;
    qint64 asLargeInt() const;
    int asInteger() const { return int(asLargeInt()); }
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }

    // Display text with the display format and the Russian locale ("12,50", "01.02.2026").
    QString displayText() const;
    // Text offered for editing: no display format, decimal comma.
    QString editText() const;
    // Parses what the user typed (decimal comma or point; dd.MM.yyyy dates; empty = null) and stores it.
    void setEditText(const QString& text);

    // Formats a value of this field the way displayText does (used for rows other than the active one).
    QString formatValue(const QVariant& v) const;
    QString formatEditValue(const QVariant& v) const;
    // Converts a value to the stored representation of the field's type; raises on a bad value.
    QVariant coerce(const QVariant& v) const;

    // Hooks: after a value is stored; before it is stored (may raise to refuse it); text hooks
    // replace the formatting and parsing of the text.
    std::function<void(Field&)> onChange;
    std::function<void(Field&, const QVariant& newValue)> onValidate;
    std::function<void(const Field&, QString& text, bool display)> onGetText;
    std::function<void(Field&, const QString& text)> onSetText;

private:
    friend class Dataset;
    friend class GeneratedUpdates;
    friend class DataDriver;
    Dataset* dataset_;
    QString name_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    QString label_;
    QString displayFormat_;
    QString defaultExpression_;
    LookupDef lookup_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    bool automatic_ = false;
    UpdateFlags updateFlags_ = InUpdate;
    int slot_ = -1;  // data: column of the stored row; calculated: slot among calculated values
};

}  // namespace data
