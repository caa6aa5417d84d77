#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace data {

// Number and date display formats as the program writes them: "0.00", "0.####", "0.00###", "0.#",
// "0.00 %", "#,##0.00", "0.00;-0.00;''" and date formats "dd.mm.yyyy", "dd.mm.yyyy hh:nn".
// Numbers use the Russian locale's decimal comma and digit grouping.
class DisplayFormat {
public:
    // "0" a required digit, "#" an optional digit, "." the decimal separator, "," grouping,
    // anything else (or quoted text) literal; up to three sections positive;negative;zero.
    static QString formatFloat(double value, const QString& format);
    // General format: up to 15 significant digits, no trailing zeros, decimal comma.
    static QString formatGeneral(double value);
    // Day-number date-times (days since 1899-12-30, time as the fraction).
    static QDateTime fromDayNumber(double days);
    static double toDayNumber(const QDateTime& dt);
    static double toDayNumber(const QDate& d) { return toDayNumber(QDateTime(d, QTime(0, 0))); }
    // Converts a date format with mm/nn (month/minutes) into Qt's pattern.
    static QString toQtDateFormat(const QString& format);
    static QString formatDateTime(const QDateTime& dt, const QString& format, bool dateOnly, bool timeOnly);
    // Reads a number typed with a comma or a point; false when it is not a number.
    static bool parseNumber(const QString& text, double& out);
    static QLocale locale();
};

}  // namespace data
