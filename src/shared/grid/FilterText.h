#pragma once

#include <QString>
#include <optional>

// The text side of the filter row: what a typed entry becomes before it is stored, and the condition
// it contributes to the filter expression. The expression is the same text for the dataset's local
// filter and for SQL, so every value that enters it is either a checked number or a quoted literal.
namespace grid {

// How a column's field type is treated by the filter row.
enum class FilterFieldType {
    Text,     // plain or wide text
    Float,    // floating point or currency
    Integer,  // small integer, integer, word, large integer
    Date,     // date or date-time: never filtered
    Other,    // Boolean and the rest: no condition
};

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

// An SQL string literal: apostrophes doubled, in single quotes.
QString sqlQuoted(const QString& text);

// A number in the general format with the decimal comma (15 significant digits): 4.995 -> "4,995".
QString formatGeneral(double value);

// Reads a number text with either decimal separator; nothing when it is not a number ("," alone).
std::optional<double> readNumber(const QString& text);

// The condition one column contributes for the typed entry; empty for types that are not filtered.
// A numeric column whose entry is neither a number nor an operator entry raises
// EMyDBGridEhInvalidFilter (stored entries are always cleaned first, so only raw text gets there).
QString typeCondition(FilterFieldType type, const QString& fieldName, const QString& entry);

// Cleans a typed entry by its column's field type before it is stored; an entry that cannot be a
// value of the type becomes empty.
QString cleanFilterEntry(FilterFieldType type, const QString& text);

}  // namespace grid
