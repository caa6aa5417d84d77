/*
 * Free-standing helpers for cleaning typed text, filtering decimal keys, parsing integer lists,
 * converting variants and naming months. No function keeps state beyond two constants and the
 * static month tables, so each call depends only on its arguments.
 */
#include "core/CommonFunctions.h"

#include <QDate>
#include <array>
#include <climits>

namespace {
const QChar kBlank = QLatin1Char(' ');
const QString kNoData = QStringLiteral("нет данных");
}  // namespace

QString RemoveBlanks(const QString& text) {
    QString result = text;
    // The removal works on a copy, so the caller's text is untouched; only the space character
    // goes, and tabs or other whitespace stay.
    return result.remove(kBlank);
}

QString BlankChars(const QString& text, const QString& chars) {
    QString result = text;
    for (QChar& c : result)
        if (chars.contains(c)) c = kBlank;
    return result;
}

QString KeepFirstOfChars(const QString& text, const QString& chars) {
    QString result = text;
    // Characters are handled one after another on the same result: "1,2,3 4" with "," keeps the
    // comma at index 1, blanks the one at index 3 and gives "1,2 3 4" before the blanks are
    // dropped.
    for (const QChar c : chars) {
        const qsizetype first = result.indexOf(c);
        if (first < 0) continue;
        for (qsizetype i = first + 1; i < result.size(); ++i)
            if (result[i] == c) result[i] = kBlank;
    }
    // This final removal also drops any blanks that were already in the input text.
    return RemoveBlanks(result);
}

QChar FilterDecimalKey(const QString& currentText, QChar key) {
    // Mapping "." first means the duplicate test below also refuses a "." once the text holds a
    // comma.
    if (key == QLatin1Char('.')) key = QLatin1Char(',');
    if (key == QLatin1Char(',')) return currentText.contains(key) ? QChar() : key;
    if (key == QLatin1Char('\b')) return key;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return key;
    return QChar();
}

QList<int> ParseIntList(const QString& text, QChar separator) {
    // Because of the leading 0 the result is never empty, and zero or unparsable pieces are
    // skipped: "5; 0; x; 7" split at ';' gives {0, 5, 7}.
    QList<int> result{0};
    for (const QString& piece : text.split(separator)) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok);
        if (ok && value != 0) result << value;
    }
    return result;
}

int VarToIntOrZero(const QVariant& value) {
    // A null variant gives 0 even when its type is an integer type.
    if (value.isNull()) return 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return value.toInt();
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            bool ok = false;
            const qlonglong v = value.toLongLong(&ok);
            // A ULongLong is judged on its unsigned value, so one above INT_MAX gives 0 whatever
            // the signed conversion produced.
            if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(INT_MAX)) return 0;
            // Other wide types must fit int: a LongLong of 3000000000 exceeds INT_MAX (2147483647)
            // and returns 0.
            return ok && v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0;
        }
        // Doubles, even whole ones such as 2.0, and all text fall here and give 0.
        default:
            return 0;
    }
}

QString MonthName(int month) {
    static const std::array<const char*, 12> names = {"Январь",   "Февраль", "Март",   "Апрель",
                                                      "Май",      "Июнь",    "Июль",   "Август",
                                                      "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // The index month - 1 is only computed for 1..12, so the twelve-entry table is never read
    // outside its bounds.
    if (month < 1 || month > 12) return kNoData;
    return QString::fromUtf8(names[static_cast<size_t>(month - 1)]);
}

QString MonthNameGenitive(int month) {
    static const std::array<const char*, 12> names = {" января ",   " февраля ", " марта ",  " апреля ",
                                                      " мая ",      " июня ",    " июля ",   " августа ",
                                                      " сентября ", " октября ", " ноября ", " декабря "};
    if (month < 1 || month > 12) return kNoData;
    return QString::fromUtf8(names[static_cast<size_t>(month - 1)]);
}

// QDate counts no year 0: it has no days.
int DaysInMonthOf(int year, int month) {
    // Month numbers outside 1..12 return 1 without building a date.
    if (month < 1 || month > 12) return 1;
    return QDate(year, month, 1).daysInMonth();
}
