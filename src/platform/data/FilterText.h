#pragma once

#include <QString>
#include <optional>

#include "platform/data/Field.h"

// The text side of a grid's filter row: what a typed entry becomes before it is stored, and the
// condition it contributes to the filter expression. The expression is the same text for the
// dataset's local filter and for SQL, so every value that enters it is either a checked number or a
// quoted literal.
namespace data {

// How a column's field type is treated by the filter row.
enum class FilterFieldType {
    Text,     // plain, wide or long text
    Float,    // floating point or currency
    Integer,  // small integer, integer, word, large integer, counter
    Date,     // date, time or date-time: never filtered
    Other,    // Boolean and the rest: no condition
};

// The one mapping of field types to filter-row treatment.
FilterFieldType filterTypeOf(FieldType type);

// A typed entry split into a comparison operator and its value: "<=100" -> {"<=", "100"}.
struct OperatorEntry {
    QString op;
    QString value;
    bool operator==(const OperatorEntry&) const = default;
};

// Not empty and made only of "0123456789.,".
bool isNumberText(const QString& text);

// The entry begins with "<", "<=", ">" or ">=" (tried in this order) and the rest is a number text.
std::optional<OperatorEntry> parseOperatorEntry(const QString& entry);

// A string literal of the filter expression and of SQL: apostrophes doubled, in single quotes.
QString sqlQuoted(const QString& text);

// A number as the filter expression writes it: the general format with the decimal comma (15
// significant digits), whatever the locale: 4.995 -> "4,995".
QString filterNumberText(double value);

// Reads a number text with either decimal separator; nothing when it is not a number ("," alone).
std::optional<double> readNumber(const QString& text);

// The condition one column contributes for the typed entry; empty for types that are not filtered.
// A numeric column whose entry is neither a number nor an operator entry raises EFilterError
// (stored entries are cleaned first, so only raw text gets there).
QString typeCondition(FilterFieldType type, const QString& fieldName, const QString& entry);

// Cleans a typed entry by its column's field type before it is stored; an entry that cannot be a
// value of the type becomes empty.
QString cleanFilterEntry(FilterFieldType type, const QString& text);

// Shown when the dataset refuses the filter the user typed.
QString invalidFilterMessage();

}  // namespace data
