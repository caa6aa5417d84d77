#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace sql::jet {

// Text conversions of the dialect's functions. They never depend on the machine's locale: Str and
// Val use the decimal point as the old engine did, while Format and CStr use the Russian decimal
// comma the program shows everywhere.

// Str(): a leading blank for a non-negative number, "-" for a negative one, no leading zero before
// the point (" .5"), up to 15 significant digits. The numbers given to these text functions are finite.
QString jetStr(double v);
QString jetStr(qint64 v);

// CStr() and the text of a number in & concatenation: like Str without the blank, decimal comma.
QString jetNumberText(double v);

// The date text of a day number in the range of dates: "31.12.2008 14:30:00", only the date at
// midnight, only the time on day 0.
QString jetDateText(double dayNumber);

// Format(value, pattern): number patterns (0 # . , % and literal text, up to four ';' sections, the
// named formats "Fixed", "Standard", "Percent", "General Number", "Currency") and date patterns
// (d dd m mm mmm mmmm yy yyyy h hh n nn s ss, "Short Date", "Long Date", "Short Time", "Long Time",
// "General Date"). Numbers are rounded half away from zero on their decimal digits. Nothing (nullopt)
// for a number the pattern cannot show: a date pattern or "General Date" outside the range of dates, a
// percentage beyond the range of numbers.
std::optional<QString> jetFormat(const QVariant& value, const QString& pattern);

// The number a Format() text stands for (Sum(Format(x, "0.00")) sums the rounded values).
QVariant jetFormatNumber(const QVariant& value, const QString& pattern);

// Rounds half away from zero to `decimals` digits after the point, on the decimal form of v.
double jetRoundHalfUp(double v, int decimals);
// Round(): half to even, on the decimal form of v.
double jetRoundHalfEven(double v, int decimals);

// Val(): the number at the start of the text, blanks ignored, decimal point; 0 when there is none.
double jetVal(const QString& text);

// DateValue()/CDate() of a text: d.m.yyyy (also with a time, with / or - separators, or ISO
// yyyy-mm-dd). False when the text is not a date.
bool jetParseDate(const QString& text, double& dayNumber, bool keepTime);

}  // namespace sql::jet
