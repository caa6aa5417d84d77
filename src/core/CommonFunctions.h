#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

// Small shared functions: text cleaning of typed entries, key filtering, integer lists, month names.
// The window, tree, section and export functions have headers of their own, included here so that
// one include brings all of them.
#include "core/ExcelExport.h"
#include "core/RegFunctions.h"
#include "core/SectionQueries.h"
#include "core/TreeFunctions.h"
#include "core/WindowFunctions.h"

// The text without any blank.
QString RemoveBlanks(const QString& text);
// Every occurrence of any of the characters replaced by a blank.
QString BlankChars(const QString& text, const QString& chars);
// For each of the characters in turn, every occurrence after its first one becomes a blank; then all
// blanks are removed: KeepFirstOfChars("1,2,3 4", ",") == "1,234".
QString KeepFirstOfChars(const QString& text, const QString& chars);

// The key typed into a decimal number entry: "." becomes ","; a "," when the text already holds one
// is refused, as is every key other than backspace, "," and the digits. A refused key is QChar().
QChar FilterDecimalKey(const QString& currentText, QChar key);

// Integers cut from a text at each separator: the list starts with one 0 (a slot the caller
// overwrites), followed by every piece that is a non-zero integer (blanks around it ignored).
QList<int> ParseIntList(const QString& text, QChar separator);

// The value as an integer when it holds a whole number in the 32-bit range (of any integer type),
// else 0 (also for null, text and fractional numbers).
int VarToIntOrZero(const QVariant& value);

// "Январь" … "Декабрь" for 1..12, "нет данных" otherwise.
QString MonthName(int month);
// " января " … " декабря " (with a blank on both sides) for 1..12, "нет данных" otherwise.
QString MonthNameGenitive(int month);
// Days of the month in the Gregorian calendar; 1 for a month number of 0 or above 12.
int DaysInMonthOf(int year, int month);
