/*
 * Turns what a user types in a grid's filter row into stored entries and filter-expression
 * conditions. cleanFilterEntry normalizes an entry by column type before it is stored, and
 * typeCondition later builds a condition from it, using parseOperatorEntry and isNumberText to
 * choose between a comparison and an exact value. Numbers reach the expression only after passing
 * isNumberText, and text only inside sqlQuoted.
 */
#include "platform/data/FilterText.h"

#include "platform/data/DatasetError.h"

namespace data {

namespace {

QString removeBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

QString blankChars(QString text, const QString& chars) {
    for (QChar& c : text)
        if (chars.contains(c)) c = QLatin1Char(' ');
    return text;
}

// Every further occurrence of `c` after its first one is dropped.
QString keepFirstOf(const QString& text, QChar c) {
    // Example: "1,2,3" keeps its first comma and becomes "1,23"; text without `c` is returned
    // unchanged.
    const int first = text.indexOf(c);
    if (first < 0) return text;
    QString rest = text.mid(first + 1);
    rest.remove(c);
    return text.left(first + 1) + rest;
}

bool isNumberOrOperatorEntry(const QString& text) {
    return isNumberText(text) || parseOperatorEntry(text).has_value();
}

}  // namespace

// The checks run in this order and the first that holds decides; anything none of them matches,
// such as Boolean, is Other.
FilterFieldType filterTypeOf(FieldType type) {
    if (isTextType(type)) return FilterFieldType::Text;
    if (isFloatType(type)) return FilterFieldType::Float;
    if (isIntegerType(type)) return FilterFieldType::Integer;
    if (isDateType(type)) return FilterFieldType::Date;
    return FilterFieldType::Other;
}

QString invalidFilterMessage() {
    return QStringLiteral("Не удается применить указанный фильтр. Попробуйте уточнить условия фильтрации.");
}

bool isNumberText(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!QStringLiteral("0123456789.,").contains(c)) return false;
    return true;
}

std::optional<OperatorEntry> parseOperatorEntry(const QString& entry) {
    // "<" is tried before "<=", yet "<=100" still yields {"<=", "100"}, because after "<" the rest
    // "=100" fails isNumberText.
    static const char* const ops[] = {"<", "<=", ">", ">="};
    for (const char* op : ops) {
        const QString o = QString::fromLatin1(op);
        if (entry.startsWith(o) && isNumberText(entry.mid(o.size())))
            return OperatorEntry{o, entry.mid(o.size())};
    }
    return std::nullopt;
}

QString sqlQuoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString filterNumberText(double value) {
    // Values large or small enough for exponent form keep it, e.g. "1e+20"; only the dot is
    // swapped for a comma.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

std::optional<double> readNumber(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString typeCondition(FilterFieldType type, const QString& fieldName, const QString& entry) {
    const auto invalid = [] { return EFilterError(invalidFilterMessage()); };
    switch (type) {
        case FilterFieldType::Text: {
            QString w = entry.trimmed();
            const int blank = entry.indexOf(QLatin1Char(' '));
            // Only the untrimmed entry's text up to and including its first blank is kept, so "ab
            // cd" gives (name Like '%ab %').
            if (blank >= 0) w = entry.left(blank + 1);
            return QStringLiteral("(%1 Like %2)")
                .arg(fieldName, sqlQuoted(QLatin1Char('%') + w + QLatin1Char('%')));
        }
        case FilterFieldType::Float: {
            // An operator entry is appended verbatim, e.g. "(price <=4,5)"; its value part has
            // already passed isNumberText.
            if (parseOperatorEntry(entry)) return QStringLiteral("(%1 %2)").arg(fieldName, entry);
            if (!isNumberText(entry)) throw invalid();
            // readNumber can still fail on a number text such as "1,2,3", hence the second check.
            const auto x = readNumber(entry);
            if (!x) throw invalid();
            // An exact number matches a band of 0.005 on either side: "4,5" gives (price >= 4,495)
            // and (price < 4,505).
            return QStringLiteral("(%1 >= %2) and (%1 < %3)")
                .arg(fieldName, filterNumberText(*x - 0.005), filterNumberText(*x + 0.005));
        }
        case FilterFieldType::Integer:
            if (parseOperatorEntry(entry)) return QStringLiteral("(%1 %2)").arg(fieldName, entry);
            if (!isNumberText(entry)) throw invalid();
            return QStringLiteral("(%1 = %2)").arg(fieldName, entry);
        case FilterFieldType::Date:
        case FilterFieldType::Other:
            break;
    }
    return {};
}

QString cleanFilterEntry(FilterFieldType type, const QString& text) {
    if (text.isEmpty()) return text;
    switch (type) {
        case FilterFieldType::Integer: {
            // Brackets, commas and dots are blanked, then all spaces removed: "(1.000)" becomes
            // "1000". An entry that is then neither a number nor an operator entry is stored
            // empty.
            const QString t = removeBlanks(blankChars(text, QStringLiteral(")(,.")));
            return isNumberOrOperatorEntry(t) ? t : QString();
        }
        case FilterFieldType::Float: {
            QString t = removeBlanks(text);
            t.replace(QLatin1Char('.'), QLatin1Char(','));
            // Every dot becomes a comma and only the first comma survives: "1.234,5" becomes
            // "1,234,5" and then "1,2345".
            t = keepFirstOf(t, QLatin1Char(','));
            return isNumberOrOperatorEntry(t) ? t : QString();
        }
        case FilterFieldType::Date:
            // Date columns are never filtered, so any entry typed for them is dropped.
            return {};
        case FilterFieldType::Text:
        case FilterFieldType::Other:
            break;
    }
    return text;
}

}  // namespace data
