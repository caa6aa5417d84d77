#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

namespace sql {

// Dates are stored as the old engine stored them: a day number counted from 1899-12-30, with the
// time of day as the fraction (0.5 = noon). Before the epoch the whole part is negative and the
// fraction still counts forward from midnight (-1.25 = 1899-12-29 06:00).
inline constexpr double kJetJulianDayOffset = 2415018.5;  // julianday() of the epoch

// The old engine's dates run from 100-01-01 (day -657434) to 9999-12-31 (day 2958465); the functions
// below take day numbers in that range (jetDateInRange), anything else is no date.
inline constexpr double kJetFirstDay = -657434;
inline constexpr double kJetLastDay = 2958465;
bool jetDateInRange(double dayNumber);

double toJetDate(const QDate& date);
double toJetDateTime(const QDateTime& dateTime);
QDate jetToDate(double dayNumber);  // invalid outside the range of dates
QDateTime jetToDateTime(
    double dayNumber);                  // local time, rounded to the millisecond; invalid outside the range
double jetTimeOfDay(double dayNumber);  // the fraction, in [0, 1)

// A value read from a date column: null stays null, a number becomes a QDateTime.
QVariant jetToVariant(const QVariant& stored);

// Stored dates written as text in one QDateTime format, exactly as jetToDateTime(v).toString(format)
// writes them, but without a time-zone lookup per value (a local QDateTime asks the system for the
// offset of every moment it is built for, which long lists of dated rows feel). The clocks of each
// day are looked at once: on a day whose local time runs through all 24 hours without a change, a
// local time is shown as it was stored, and only the days on which the clocks move go the long way.
// The numeric fields (d dd M MM yy yyyy h hh H HH m mm s ss zzz) are written directly; a format with
// any other field (names, AM/PM, the zone, quoted text) is written by QDateTime.
class JetLocalText {
public:
    explicit JetLocalText(QString format);
    ~JetLocalText();
    JetLocalText(const JetLocalText&) = delete;
    JetLocalText& operator=(const JetLocalText&) = delete;
    // Empty for a day number outside the range of dates.
    QString operator()(double dayNumber);

private:
    struct Pattern;
    bool plainDay(qint64 day);

    QString format_;
    std::unique_ptr<Pattern> pattern_;  // the fields written directly, null for a format Qt writes
    bool zoneField_;                    // a format that shows the zone always goes the long way
    QHash<qint64, bool> plainDays_;
};

// Proleptic Gregorian calendar on day numbers, without QDate (used by the SQL functions).
void jetCivilFromDay(long long day, int& year, int& month, int& dayOfMonth);
long long jetDayFromCivil(int year, int month, int dayOfMonth);

}  // namespace sql
