/*
 * Adds scalar functions, a LIKE replacement and the JETTEXT collation to an SQLite connection, so
 * queries can reproduce the dialect's conversions, arithmetic and text functions. Each function
 * reads its arguments through numberOf, dayOf, wholeOf or cstr, which sort them into Ok, NotNumber
 * or OutOfRange. It then hands them to the text and date helpers of JetFormat and JetDate, or
 * reports a Russian-language error through resultError. registerJetFunctions must run on a
 * connection before any query uses these names.
 */
#include "platform/sql/JetFunctions.h"

#include <sqlite3.h>

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sql/JetDate.h"
#include "platform/sql/JetFormat.h"

namespace sql::jet {

namespace {

// The value is read as UTF-8 text, so a number comes out in SQLite's own text form; error messages
// quote arguments this way.
QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Maps each storage class to its QVariant; SQL Null becomes an invalid QVariant.
QVariant variantOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return QVariant(textOf(v));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        default:
            return QVariant();
    }
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed when
    // this returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A null QVariant gives SQL Null, Int and LongLong give an integer, Double a real; any other type
// is returned as its text.
void resultVariant(sqlite3_context* ctx, const QVariant& v) {
    if (v.isNull()) return sqlite3_result_null(ctx);
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return sqlite3_result_int64(ctx, v.toLongLong());
        case QMetaType::Double:
            return sqlite3_result_double(ctx, v.toDouble());
        default:
            return resultText(ctx, v.toString());
    }
}

// The number an argument stands for: numbers as they are, texts read with a point or a comma.
enum class Number { Ok, NotNumber, OutOfRange };

Number numberOf(sqlite3_value* v, double& out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // SQLite's arithmetic overflows to infinity (1e308 * 10).
            out = sqlite3_value_double(v);
            return std::isfinite(out) ? Number::Ok : Number::OutOfRange;
        case SQLITE_TEXT: {
            QString s = textOf(v).trimmed();
            // A decimal comma is turned into a point, so "1,5" reads as 1.5, while "1.234,5"
            // becomes "1.234.5" and is NotNumber.
            s.replace(u',', u'.');
            bool ok = false;
            out = s.toDouble(&ok);
            if (ok && std::isfinite(out)) return Number::Ok;
            return !ok && std::isinf(out) ? Number::OutOfRange
                                          : Number::NotNumber;  // "1e999"; "inf" is no number
        }
        default:
            return Number::NotNumber;
    }
}

// A date argument: a day number, or a date text.
Number dayOf(sqlite3_value* v, double& out) {
    // A text is first tried as a date with its time kept; failing that, numberOf reads it, so
    // "45000,5" is still a day number.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QString s = textOf(v);
        if (jetParseDate(s, out, true)) return Number::Ok;
    }
    const Number n = numberOf(v, out);
    // Only a readable number is checked against the range of dates; NotNumber and OutOfRange pass
    // through unchanged.
    return n == Number::Ok && !jetDateInRange(out) ? Number::OutOfRange : n;
}

void resultError(sqlite3_context* ctx, const QString& msg) {
    const QByteArray b = msg.toUtf8();
    sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

void typeError(sqlite3_context* ctx, const char* fn, sqlite3_value* v) {
    // The message names the function and quotes the argument's text.
    resultError(ctx, QStringLiteral("%1: неверное значение '%2'").arg(QLatin1String(fn), textOf(v)));
}

void rangeError(sqlite3_context* ctx, const char* fn, sqlite3_value* v) {
    resultError(
        ctx, QStringLiteral("%1: значение '%2' вне допустимого диапазона").arg(QLatin1String(fn), textOf(v)));
}

// Reports a failed conversion of argument v of fn; false when there is nothing to report.
bool numberError(sqlite3_context* ctx, Number n, const char* fn, sqlite3_value* v) {
    // Dispatches on the Number kind: OutOfRange becomes a range error, NotNumber a type error.
    if (n == Number::Ok) return false;
    if (n == Number::OutOfRange)
        rangeError(ctx, fn, v);
    else
        typeError(ctx, fn, v);
    return true;
}

// A whole-number argument as the old engine's CLng reads it: rounded half to even.
Number wholeOf(sqlite3_value* v, sqlite3_int64& out) {
    // Integers pass as they are, with no rounding and no range test.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        out = sqlite3_value_int64(v);
        return Number::Ok;
    }
    double d = 0;
    const Number n = numberOf(v, d);
    if (n != Number::Ok) return n;
    // Half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    const double r = jetRoundHalfEven(d, 0);
    // The bounds are -2^63 inclusive and 2^63 exclusive, the exact int64 range, so 1e19 is
    // OutOfRange and the cast below cannot overflow.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return Number::OutOfRange;
    out = static_cast<sqlite3_int64>(r);
    return Number::Ok;
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// Expands to a return from the enclosing function, so it needs ctx and argv in scope and must come
// before any work.
#define NULL_IN_NULL_OUT(i) \
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx)

// The text of a number in & and CStr; false for a number beyond the range of numbers.
bool cstr(sqlite3_value* v, QString& out) {
    // Integers use QString::number, so all their digits are kept; reals go through jetNumberText
    // with a decimal comma; texts and blobs come back as text unchanged.
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            out = QString::number(sqlite3_value_int64(v));
            return true;
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            if (!std::isfinite(d)) return false;
            out = jetNumberText(d);
            return true;
        }
        // Null reads as empty text, which is what & needs for a Null part.
        case SQLITE_NULL:
            out.clear();
            return true;
        default:
            out = textOf(v);
            return true;
    }
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    // Integers take the qint64 overload so that large values keep every digit instead of being cut
    // to 15 significant digits as a double.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return resultText(ctx, jetStr(qint64(sqlite3_value_int64(argv[0]))));
    const Number n = numberOf(argv[0], d);
    if (n == Number::Ok) return resultText(ctx, jetStr(d));
    if (n == Number::OutOfRange) return rangeError(ctx, "Str", argv[0]);
    // A text that is no number, such as "abc", comes back unchanged; a numeric text such as "2,5"
    // was reformatted above.
    resultText(ctx, textOf(argv[0]));
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    QString s;
    if (!cstr(argv[0], s)) return rangeError(ctx, "CStr", argv[0]);
    resultText(ctx, s);
}

void fnDateStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    // Texts are never read as numbers here and are returned unchanged; out-of-range values are
    // reported under the name Str.
    const Number n = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? Number::NotNumber : numberOf(argv[0], d);
    if (n == Number::NotNumber) return resultText(ctx, textOf(argv[0]));
    if (n == Number::OutOfRange || !jetDateInRange(d)) return rangeError(ctx, "Str", argv[0]);
    resultText(ctx, jetDateText(d));
}

// a & b & …: null parts count as empty text; all null gives null.
void fnCat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString out, part;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        any = true;
        // The first part beyond the range of numbers stops the whole concatenation with an error.
        if (!cstr(argv[i], part)) return rangeError(ctx, "&", argv[i]);
        out += part;
    }
    if (!any) return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 2) return sqlite3_result_error(ctx, "Format: wrong number of arguments", -1);
    NULL_IN_NULL_OUT(0);
    double d = 0;
    // Numeric arguments are checked first, so an infinity gives a range error before jetFormat
    // sees it; texts go to jetFormat as they are.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && numberOf(argv[0], d) == Number::OutOfRange)
        return rangeError(ctx, "Format", argv[0]);
    const QString pattern =
        argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textOf(argv[1]) : QString();
    const std::optional<QString> text = jetFormat(variantOf(argv[0]), pattern);
    if (!text) return rangeError(ctx, "Format", argv[0]);
    resultText(ctx, *text);
}

void fnFormatNum(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 2) return sqlite3_result_error(ctx, "Format: wrong number of arguments", -1);
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && numberOf(argv[0], d) == Number::OutOfRange)
        return rangeError(ctx, "Format", argv[0]);
    const QString pattern =
        argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textOf(argv[1]) : QString();
    // The type of the QVariant that jetFormatNumber returns decides whether the result is an
    // integer, a real or a text.
    resultVariant(ctx, jetFormatNumber(variantOf(argv[0]), pattern));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    const int t = sqlite3_value_type(argv[0]);
    // Integers keep their integer type.
    if (t == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    double d = 0;
    if (t == SQLITE_FLOAT) {
        // A real only fails here when it is infinite.
        if (numberOf(argv[0], d) != Number::Ok) return rangeError(ctx, "Val", argv[0]);
        return sqlite3_result_double(ctx, d);
    }
    // Texts go through jetVal, which reads only a decimal point; an infinite result is refused.
    d = jetVal(textOf(argv[0]));
    if (!std::isfinite(d)) return rangeError(ctx, "Val", argv[0]);
    sqlite3_result_double(ctx, d);
}

// F chooses the rounding: floorOf for Int (-2.5 gives -3), truncOf for Fix (-2.5 gives -2),
// halfEvenInt for CInt (2.5 gives 2). Name is used only in error messages.
template <double (*F)(double), const char* Name>
void fnRoundTo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    double d = 0;
    if (numberError(ctx, numberOf(argv[0], d), Name, argv[0])) return;
    const double r = F(d);
    // Results below 9e18 in magnitude fit in an int64 and are returned as integers; larger ones
    // stay reals, so the cast is never out of range.
    if (std::fabs(r) < 9e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
    else
        sqlite3_result_double(ctx, r);
}

double halfEvenInt(double d) {
    return jetRoundHalfEven(d, 0);
}
double floorOf(double d) {
    return std::floor(d);
}
double truncOf(double d) {
    return std::trunc(d);
}
// Arrays with static storage and linkage, so that they can be passed as the const char* template
// argument of fnRoundTo.
constexpr char kInt[] = "Int", kFix[] = "Fix", kCInt[] = "CInt";

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (numberError(ctx, numberOf(argv[0], d), "CDbl", argv[0])) return;
    sqlite3_result_double(ctx, d);
}

void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (numberError(ctx, numberOf(argv[0], d), "CCur", argv[0])) return;
    // The money type holds 922 337 203 685 477,5807 at most (an int64 of ten-thousandths).
    if (std::fabs(d) > 922337203685477.5807) return rangeError(ctx, "CCur", argv[0]);
    // Four decimals, half to even: 1.23455 gives 1.2346. The result is still returned as a real.
    sqlite3_result_double(ctx, jetRoundHalfEven(d, 4));
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1 || argc > 2) return sqlite3_result_error(ctx, "Round: wrong number of arguments", -1);
    // Null in either argument gives Null.
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    double d = 0;
    if (numberError(ctx, numberOf(argv[0], d), "Round", argv[0])) return;
    sqlite3_int64 decimals = 0;
    if (argc > 1) {
        // The count of decimals is itself rounded half to even, so 2.5 decimals means 2.
        const Number n = wholeOf(argv[1], decimals);
        // More decimals than a double has digits leave the value as it is.
        if (n == Number::OutOfRange && sqlite3_value_double(argv[1]) > 0)
            decimals = 400;
        else if (numberError(ctx, n, "Round", argv[1]))
            return;
        // A negative count is refused, even though it is a whole number.
        if (decimals < 0) return rangeError(ctx, "Round", argv[1]);
    }
    // The count is capped at 400, which is also what makes the int cast possible.
    sqlite3_result_double(ctx, jetRoundHalfEven(d, int(std::min<sqlite3_int64>(decimals, 400))));
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double d = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // A text keeps only its date part (keepTime is false); a text that is no date is a type
        // error, never a range error.
        if (!jetParseDate(textOf(argv[0]), d, false)) return typeError(ctx, "DateValue", argv[0]);
        return sqlite3_result_double(ctx, d);
    }
    if (numberError(ctx, numberOf(argv[0], d), "DateValue", argv[0])) return;
    if (!jetDateInRange(d)) return rangeError(ctx, "DateValue", argv[0]);
    // The time part is dropped by truncating toward zero: 45000.75 gives 45000.
    sqlite3_result_double(ctx, std::trunc(d));
}

// DateSerial(year, month, day): the parts are whole numbers of the old engine's Integer type; months
// and days beyond their count roll over into the next year or month.
void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null in any of the three parts gives Null.
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    sqlite3_int64 part[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        Number n = wholeOf(argv[i], part[i]);
        // Each part must fit the 16-bit Integer range, -32768 to 32767, or it is a range error.
        if (n == Number::Ok && (part[i] < -32768 || part[i] > 32767)) n = Number::OutOfRange;
        if (numberError(ctx, n, "DateSerial", argv[i])) return;
    }
    long long y = part[0];
    long long m = part[1] - 1;
    const long long d = part[2];
    // Two-digit years follow a pivot: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999.
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    // Floor division of the zero-based month: month 0 gives m = -1, so (-1 - 11) / 12 = -1 year
    // and m becomes 11, that is December of the previous year; month 14 gives one more year and
    // February.
    y += m >= 0 ? m / 12 : (m - 11) / 12;
    m = ((m % 12) + 12) % 12;
    // The day is added to the first of the month, so day 0 is the last day of the previous month
    // and day 32 of January is 1 February.
    const double day = double(jetDayFromCivil(int(y), int(m) + 1, 1) + d - 1);
    if (!jetDateInRange(day)) {
        resultError(ctx, QStringLiteral("DateSerial: дата (%1, %2, %3) вне допустимого диапазона")
                             .arg(part[0])
                             .arg(part[1])
                             .arg(part[2]));
        return;
    }
    sqlite3_result_double(ctx, day);
}

enum class Part { Year, Month, Day, Hour, Minute, Second, Weekday };

// Gives the name used in error messages for each part.
constexpr const char* partName(Part p) {
    switch (p) {
        case Part::Year:
            return "Year";
        case Part::Month:
            return "Month";
        case Part::Day:
            return "Day";
        case Part::Hour:
            return "Hour";
        case Part::Minute:
            return "Minute";
        case Part::Second:
            return "Second";
        case Part::Weekday:
            return "Weekday";
    }
    return "";
}

template <Part P>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    double v = 0;
    if (numberError(ctx, dayOf(argv[0], v), partName(P), argv[0])) return;
    // The day number is truncated toward zero to drop the time before the calendar parts are
    // taken.
    const long long day = static_cast<long long>(std::trunc(v));
    if constexpr (P == Part::Year || P == Part::Month || P == Part::Day) {
        int y, m, d;
        jetCivilFromDay(day, y, m, d);
        sqlite3_result_int(ctx, P == Part::Year ? y : P == Part::Month ? m : d);
    } else if constexpr (P == Part::Weekday) {
        // Day 0 gives 7 and day 1 gives 1; the +13 keeps the sum non-negative for negative days,
        // whose % is negative in C++, so day -1 gives 6.
        sqlite3_result_int(ctx, int(((day % 7) + 13) % 7) + 1);
    } else {
        // The time fraction is rounded to whole seconds; the % 86400 turns a rounding up to 86400
        // seconds, just below midnight, into 0:00:00 rather than hour 24.
        const long long secs = std::llround(jetTimeOfDay(v) * 86400.0) % 86400;
        sqlite3_result_int(ctx, int(P == Part::Hour     ? secs / 3600
                                    : P == Part::Minute ? (secs / 60) % 60
                                                        : secs % 60));
    }
}

// The dialect's \ and Mod: both operands rounded half to even to whole numbers, then the quotient
// truncated toward zero, or the remainder with the sign of the dividend. a \ b \ c runs left to
// right. Null in, Null out; a division by zero gives Null, as the engine's own / does.
template <bool Remainder>
void fnWholeDivision(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const char* name = Remainder ? "Mod" : "\\";
    if (argc < 2) return sqlite3_result_error(ctx, "jet_intdiv: wrong number of arguments", -1);
    // Null in any operand gives Null for the whole chain.
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_int64 acc = 0;
    if (numberError(ctx, wholeOf(argv[0], acc), name, argv[0])) return;
    for (int i = 1; i < argc; ++i) {
        sqlite3_int64 b = 0;
        if (numberError(ctx, wholeOf(argv[i], b), name, argv[i])) return;
        if (b == 0) return sqlite3_result_null(ctx);
        // Divisor -1 is handled apart because the smallest int64 divided by, or taken modulo, -1
        // overflows in C++.
        if (b == -1) {
            // The one quotient beyond the integers: the smallest integer \ -1.
            if (!Remainder && acc == std::numeric_limits<sqlite3_int64>::min())
                return resultError(ctx,
                                   QStringLiteral("\\: частное %1 \\ -1 вне допустимого диапазона").arg(acc));
            acc = Remainder ? 0 : -acc;
        } else {
            acc = Remainder ? acc % b : acc / b;
        }
    }
    sqlite3_result_int64(ctx, acc);
}

// The dialect's ^, left to right: a ^ b ^ c is (a ^ b) ^ c. A power without a real value (a negative
// base to a fractional exponent) or of zero to a negative exponent gives Null; one beyond the range of
// numbers is refused.
void fnPower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2) return sqlite3_result_error(ctx, "jet_pow: wrong number of arguments", -1);
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    double acc = 0;
    if (numberError(ctx, numberOf(argv[0], acc), "^", argv[0])) return;
    for (int i = 1; i < argc; ++i) {
        double e = 0;
        if (numberError(ctx, numberOf(argv[i], e), "^", argv[i])) return;
        const double base = acc;
        acc = std::pow(base, e);
        // For example (-8) ^ 0.5 is NaN and 0 ^ -1 is infinite; both give Null, and because this
        // test comes first the second never becomes an error.
        if (std::isnan(acc) || (base == 0 && e < 0)) return sqlite3_result_null(ctx);
        // An overflow such as 10 ^ 400 is refused with both operands written with a decimal comma.
        if (!std::isfinite(acc))
            return resultError(ctx, QStringLiteral("^: степень %1 ^ %2 вне допустимого диапазона")
                                        .arg(jetNumberText(base), jetNumberText(e)));
    }
    sqlite3_result_double(ctx, acc);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    QString s;
    // Numbers are turned into text first, so a real gives its decimal-comma form.
    if (!cstr(argv[0], s)) return rangeError(ctx, "UCase", argv[0]);
    resultText(ctx, s.toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0);
    QString s;
    if (!cstr(argv[0], s)) return rangeError(ctx, "LCase", argv[0]);
    resultText(ctx, s.toLower());
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null in either argument gives Null.
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    QString s;
    if (!cstr(argv[0], s)) return rangeError(ctx, "Right", argv[0]);
    // Read whole (SQLite saturates numbers beyond the integers), never cut to an int.
    const sqlite3_int64 n = std::clamp<sqlite3_int64>(sqlite3_value_int64(argv[1]), 0, s.size());
    resultText(ctx, s.right(qsizetype(n)));
}

void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // like(pattern, text) is how SQLite calls the LIKE operator.
    QString text;
    // The pattern is read as plain text, while the tested value goes through cstr, so a number is
    // matched in its decimal-comma form.
    if (!cstr(argv[1], text)) return rangeError(ctx, "Like", argv[1]);
    sqlite3_result_int(ctx, jetLike(textOf(argv[0]), text) ? 1 : 0);
}

int collate(void*, int aLen, const void* a, int bLen, const void* b) {
    // SQLite passes UTF-8 bytes because the collation is registered with SQLITE_UTF8.
    return compareJetText(static_cast<const char*>(a), aLen, static_cast<const char*>(b), bLen);
}

// Decodes one UTF-8 character; malformed bytes stand for themselves.
char32_t nextChar(const unsigned char*& p, const unsigned char* end) {
    const unsigned char c = *p++;
    // ASCII bytes and a byte at the very end of the buffer are returned as they are.
    if (c < 0x80 || p >= end) return c;
    // The count of continuation bytes comes from the lead byte; a stray continuation byte (0x80 to
    // 0xBF) gets 0 and stands for itself.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// The sort weight of one character: letter case folded, Ё right after Е.
quint64 weight(char32_t cp) {
    if (cp < 0x80) {
        if (cp >= 'A' && cp <= 'Z') cp += 32;
        // Weights are doubled so that a character can be placed between two neighbours with an odd
        // weight.
        return quint64(cp) * 2;
    }
    if (cp >= 0x430 && cp <= 0x44F) return quint64(cp) * 2;
    // Upper-case А to Я move to their lower-case letters.
    if (cp >= 0x410 && cp <= 0x42F) return quint64(cp + 0x20) * 2;
    // Ё and ё get 0x435*2+1, between е (0x435*2) and ж (0x436*2).
    if (cp == 0x401 || cp == 0x451) return quint64(0x435) * 2 + 1;
    // Other characters up to U+FFFF are case-folded by QChar; higher code points keep their value.
    if (cp <= 0xFFFF) cp = QChar(char16_t(cp)).toCaseFolded().unicode();
    return quint64(cp) * 2;
}

void registerFn(sqlite3* db, const char* name, int nArg, void (*f)(sqlite3_context*, int, sqlite3_value**),
                bool& ok) {
    // SQLITE_DETERMINISTIC declares that equal arguments give equal results; a failed registration
    // only clears ok, and registration goes on.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, name, nArg, flags, nullptr, f, nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = false;
}

}  // namespace

int compareJetText(const char* a, int aLen, const char* b, int bLen) {
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    const auto ea = pa + aLen, eb = pb + bLen;
    // Skip the common bytes at once, then step back to the start of the character they end in:
    // names in one section often share long prefixes.
    const int common = std::min(aLen, bLen);
    int same = 0;
    while (same < common && pa[same] == pb[same]) ++same;
    if (same == aLen && same == bLen) return 0;
    while (same > 0 && same < common && (pa[same] & 0xC0) == 0x80) --same;
    pa += same;
    pb += same;
    while (pa < ea && pb < eb) {
        // Equal ASCII bytes are skipped without decoding.
        if (*pa == *pb && *pa < 0x80) {
            ++pa;
            ++pb;
            continue;
        }
        const char32_t ca = nextChar(pa, ea), cb = nextChar(pb, eb);
        if (ca == cb) continue;
        const quint64 wa = weight(ca), wb = weight(cb);
        // Different characters with equal weight, such as "A" and "a", do not decide the order, so
        // the scan goes on.
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    // When one text is a prefix of the other by weight, the longer text sorts after.
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return 0;
}

bool jetLike(const QString& pattern, const QString& text) {
    // Both sides are case-folded, so the match ignores case; characters are compared as UTF-16
    // units, and there is no escape character.
    const QString p = pattern.toCaseFolded(), t = text.toCaseFolded();
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == u'_' || (p[pi] != u'%' && p[pi] == t[ti]))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == u'%') {
            // Only the last % is remembered as the point to go back to, with the text position
            // where it started matching.
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            // On a mismatch after a %, the % takes one more character of text and the pattern
            // resumes just after it.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'%') ++pi;
    return pi == p.size();
}

bool registerJetFunctions(sqlite3* db) {
    bool ok = true;
    registerFn(db, "jet_str", 1, fnStr, ok);
    registerFn(db, "jet_cstr", 1, fnCStr, ok);
    registerFn(db, "jet_datestr", 1, fnDateStr, ok);
    // An argument count of -1 accepts any number of arguments; these functions check the count
    // themselves where needed.
    registerFn(db, "jet_cat", -1, fnCat, ok);
    registerFn(db, "jet_format", -1, fnFormat, ok);
    registerFn(db, "jet_formatnum", -1, fnFormatNum, ok);
    registerFn(db, "jet_val", 1, fnVal, ok);
    registerFn(db, "jet_int", 1, fnRoundTo<floorOf, kInt>, ok);
    registerFn(db, "jet_fix", 1, fnRoundTo<truncOf, kFix>, ok);
    registerFn(db, "jet_cint", 1, fnRoundTo<halfEvenInt, kCInt>, ok);
    registerFn(db, "jet_cdbl", 1, fnCDbl, ok);
    registerFn(db, "jet_ccur", 1, fnCCur, ok);
    registerFn(db, "jet_round", -1, fnRound, ok);
    registerFn(db, "jet_datevalue", 1, fnDateValue, ok);
    registerFn(db, "jet_dateserial", 3, fnDateSerial, ok);
    registerFn(db, "jet_year", 1, fnDatePart<Part::Year>, ok);
    registerFn(db, "jet_month", 1, fnDatePart<Part::Month>, ok);
    registerFn(db, "jet_day", 1, fnDatePart<Part::Day>, ok);
    registerFn(db, "jet_hour", 1, fnDatePart<Part::Hour>, ok);
    registerFn(db, "jet_minute", 1, fnDatePart<Part::Minute>, ok);
    registerFn(db, "jet_second", 1, fnDatePart<Part::Second>, ok);
    registerFn(db, "jet_weekday", 1, fnDatePart<Part::Weekday>, ok);
    registerFn(db, "jet_upper", 1, fnUpper, ok);
    registerFn(db, "jet_lower", 1, fnLower, ok);
    registerFn(db, "jet_right", 2, fnRight, ok);
    registerFn(db, "jet_intdiv", -1, fnWholeDivision<false>, ok);
    registerFn(db, "jet_mod", -1, fnWholeDivision<true>, ok);
    registerFn(db, "jet_pow", -1, fnPower, ok);
    // Replaces SQLite's two-argument like(), which the LIKE operator calls; LIKE with an ESCAPE
    // clause calls the three-argument version, which is not replaced.
    registerFn(db, "like", 2, fnLike, ok);
    // Columns or expressions using COLLATE JETTEXT are ordered by compareJetText.
    if (sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK)
        ok = false;
    return ok;
}

}  // namespace sql::jet
