/*
 * Formats stored numbers and day numbers as text, with a comma decimal separator, space grouping
 * and Russian month and day names. Each double is first turned into a 15-significant-digit decimal
 * string (Decimal), so rounding and digit placement work on those digits and not on binary
 * fractions. jetFormat maps a named format to a pattern and checks for a date letter outside
 * quotes to choose between formatDate and formatNumber. Text is also read back: jetVal reads a
 * leading number, and jetParseDate reads day-month-year or ISO dates into day numbers.
 */
#include "platform/sql/JetFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sql/JetDate.h"

namespace sql::jet {

namespace {

// The decimal form of a double with 15 significant digits: digits without leading/trailing zeros,
// the position of the decimal point relative to them (value = 0.digits × 10^point), the sign.
struct Decimal {
    // Significant digits with no leading or trailing zeros; empty means zero, which also covers
    // NaN and infinity.
    std::string digits;
    // For example, 123.45 is digits "12345" with point 3, and 0.00123 is "123" with point -2.
    int point = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
};

Decimal toDecimal(double v) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[40];
    // %.14e gives one digit before the point and 14 after, 15 significant digits rounded by
    // printf, for example "1.23450000000000e+02".
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // The '.' is skipped, so only the 15 digits are collected; the loop stops at 'e'.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    const int exp = std::atoi(p + 1);
    // The e-form has one digit before its point, so point = exponent + 1; 123.45 has e+02, so
    // point is 3.
    d.point = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` digits after the point.
void roundDecimal(Decimal& d, int decimals, bool halfEven) {
    // Widened so a very large decimals argument cannot overflow int when added to point.
    const long long wide = static_cast<long long>(d.point) + decimals;  // any int count of decimals
    if (wide >= static_cast<long long>(d.digits.size())) return;
    // The rounding position lies left of a zero digit above the first digit, so the value rounds
    // to zero: 0.004 to 1 decimal gives 0.
    if (wide < 0) {
        d = Decimal{};
        return;
    }
    const int keep = static_cast<int>(wide);
    const char next = d.digits[size_t(keep)];
    bool up = next > '5';
    if (next == '5') {
        // Any nonzero digit after the 5 puts the value above the half, so it rounds up even in
        // half-even mode.
        const bool more = d.digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
        if (!halfEven || more)
            up = true;
        else
            up = keep > 0 && ((d.digits[size_t(keep) - 1] - '0') % 2 == 1);
    }
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[size_t(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d = Decimal{};
}

// Digits left of the point, padded with zeros when the point lies past the digits ("12" with point
// 4 gives "1200"). Empty below 1.
std::string intPart(const Decimal& d) {
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, size_t(std::min<int>(d.point, int(d.digits.size()))));
    s.append(size_t(std::max<int>(0, d.point - int(d.digits.size()))), '0');
    return s;
}

// Digits right of the point, with -point leading zeros: "123" with point -2 gives "00123", that is
// .00123.
std::string fracPart(const Decimal& d) {
    std::string s;
    if (d.point < 0) s.append(size_t(-d.point), '0');
    if (int(d.digits.size()) > std::max(0, d.point)) s += d.digits.substr(size_t(std::max(0, d.point)));
    return s;
}

// Rebuilds the rounded decimal as text and parses it, so the result is the double nearest to the
// rounded digits.
double decimalValue(const Decimal& d) {
    if (d.isZero()) return 0.0;
    const std::string s = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
    return std::strtod(s.c_str(), nullptr);
}

// Plain number text with up to 15 significant digits; exponent form outside 1e-5 .. 1e15.
QString numberText(double v, QChar separator, bool leadingZero) {
    const Decimal d = toDecimal(v);
    if (d.isZero()) return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    // Scientific exponent: 1e15 has point 16, so exp is 15 and it is written "1E+15". 1.5e-7 is
    // written "1.5E-07".
    const int exp = d.point - 1;
    if (exp >= 15 || exp < -5) {
        out += QChar(d.digits[0]);
        if (d.digits.size() > 1) out += separator + QString::fromStdString(d.digits.substr(1));
        out += QStringLiteral("E") + (exp < 0 ? u'-' : u'+') +
               QStringLiteral("%1").arg(std::abs(exp), 2, 10, QChar(u'0'));
        return out;
    }
    const std::string ip = intPart(d), fp = fracPart(d);
    // leadingZero chooses between "0.5" and ".5".
    out += ip.empty() ? (leadingZero ? QStringLiteral("0") : QString()) : QString::fromStdString(ip);
    if (!fp.empty()) out += separator + QString::fromStdString(fp);
    return out;
}

// One section of a number pattern, split into its parts.
struct NumberPattern {
    QString prefix, suffix;
    // minInt counts the '0' placeholders before the point. '#' adds no minimum.
    int minInt = 0;
    // After the point, every placeholder raises maxDec and a '0' sets minDec to it: "0.0#" gives 1
    // and 2, and "0.#0" gives 2 and 2.
    int minDec = 0, maxDec = 0;
    bool grouping = false;
    bool percent = false;
};

// Literal text goes to the prefix until the first placeholder or '.', then to the suffix. A second
// '.' and any ',' before a digit or in the fraction are kept as literals.
NumberPattern parseNumberSection(const QString& s) {
    NumberPattern p;
    bool seenDigit = false, inFraction = false;
    auto literal = [&](const QString& text) { (seenDigit ? p.suffix : p.prefix) += text; };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            // An unclosed quote takes the rest of the section as literal text.
            const int end = int(s.indexOf(u'"', i + 1));
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            i = end < 0 ? int(s.size()) : end;
        } else if (c == u'\\' && i + 1 < s.size()) {
            literal(QString(s[++i]));
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            if (inFraction) {
                ++p.maxDec;
                if (c == u'0') p.minDec = p.maxDec;
            } else if (c == u'0') {
                ++p.minInt;
            }
        } else if (c == u'.' && !inFraction) {
            seenDigit = true;
            inFraction = true;
        } else if (c == u',' && seenDigit && !inFraction) {
            p.grouping = true;
        } else {
            if (c == u'%') p.percent = true;
            literal(QString(c));
        }
    }
    return p;
}

QStringList splitSections(const QString& pattern) {
    // Starts with one empty section, so an empty pattern still yields sections[0].
    QStringList out(QString{});
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        if (c == u';' && !quoted) {
            out << QString();
            continue;
        }
        out.last() += c;
        // An escaped character is copied with its backslash, so an escaped ';' does not split the
        // pattern and an escaped '"' does not toggle quoting.
        if (c == u'\\' && i + 1 < pattern.size()) out.last() += pattern[++i];
    }
    return out;
}

// Section 2 is used for negatives and section 3 for zero, each only if present and non-empty. The
// negative section is written without its own minus. nullopt is returned when the percent value
// overflows.
std::optional<QString> formatNumber(double v, const QString& pattern) {
    const QStringList sections = splitSections(pattern);
    QString section = sections[0];
    bool explicitNegative = false;
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        explicitNegative = true;
    } else if (v == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    const NumberPattern p = parseNumberSection(section);
    if (p.percent && !std::isfinite(v * 100)) return std::nullopt;
    Decimal d = toDecimal(p.percent ? v * 100 : v);
    // Rounds half up on the magnitude, so ties move away from zero.
    roundDecimal(d, p.maxDec, false);
    std::string ip = intPart(d), fp = fracPart(d);
    if (int(ip.size()) < p.minInt) ip.insert(0, size_t(p.minInt - int(ip.size())), '0');
    while (int(fp.size()) < p.minDec) fp += '0';
    QString num = QString::fromStdString(ip);
    // Groups from the right: -1234.5 with "#,##0.00" gives "1234", then "1 234", then "-1 234,50".
    if (p.grouping)
        for (int pos = int(num.size()) - 3; pos > 0; pos -= 3) num.insert(pos, u' ');
    if (!fp.empty()) num += u',' + QString::fromStdString(fp);
    // The zero left by rounding has no sign, so -0.004 with "0.00" gives "0,00".
    const bool minus = d.negative && !explicitNegative;
    return (minus ? QStringLiteral("-") : QString()) + p.prefix + num + p.suffix;
}

bool isDatePattern(const QString& pattern) {
    bool quoted = false;
    bool date = false;
    for (QChar c : pattern) {
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        const QChar l = c.toLower();
        // Outside quotes, any 0 or # makes it a number pattern, whatever date letters it also has.
        if (l == u'0' || l == u'#') return false;
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's') date = true;
    }
    return date;
}

std::optional<QString> formatDate(double v, const QString& pattern) {
    if (!jetDateInRange(v)) return std::nullopt;
    const QDateTime dt = jetToDateTime(v);
    const QDate date = dt.date();
    const QTime time = dt.time();
    static const QLocale ru(QLocale::Russian, QLocale::Russia);
    QString out;
    // Only date letters update this, so in "h:m" the ':' between them still leaves m as minutes.
    bool afterHour = false;  // an m right after an hour is minutes
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        if (c == u'"') {
            const int end = int(pattern.indexOf(u'"', i + 1));
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            // An unclosed quote copies the rest of the pattern.
            i = end < 0 ? int(pattern.size()) : end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == l) ++run;
        auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
        const bool letter = l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's';
        if (l == u'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += two(date.day());
            else if (run == 3)
                out += ru.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += ru.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (l == u'm') {
            // m or mm right after an hour letter is minutes. Longer runs are still month names.
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(time.minute()) : two(time.minute());
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += two(date.month());
            else if (run == 3)
                out += ru.monthName(date.month(), QLocale::ShortFormat);
            else
                out += ru.monthName(date.month(), QLocale::LongFormat);
        } else if (l == u'y') {
            // y and yy give two digits, and three or more give the full year: v = 1.5 with
            // "dd.mm.yyyy hh:nn" gives "31.12.1899 12:00".
            out += run <= 2 ? two(date.year() % 100) : QString::number(date.year());
        } else if (l == u'h') {
            out += run == 1 ? QString::number(time.hour()) : two(time.hour());
        } else if (l == u'n') {
            out += run == 1 ? QString::number(time.minute()) : two(time.minute());
        } else if (l == u's') {
            out += run == 1 ? QString::number(time.second()) : two(time.second());
        } else if (c == u'/') {
            // The date separator '/' is always written as '.'.
            out += QString(u'.').repeated(run);
        } else {
            out += QString(c).repeated(run);
        }
        if (letter) afterHour = l == u'h';
        i += run;
    }
    return out;
}

// Matched case-insensitively. An unknown name is returned as given and used as a pattern.
QString namedFormat(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (n == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (n == QLatin1String("percent")) return QStringLiteral("0.00%");
    if (n == QLatin1String("currency")) return QStringLiteral("#,##0.00\" р.\"");
    if (n == QLatin1String("short date")) return QStringLiteral("dd.mm.yyyy");
    if (n == QLatin1String("medium date")) return QStringLiteral("dd-mmm-yy");
    if (n == QLatin1String("long date")) return QStringLiteral("d mmmm yyyy \"г.\"");
    if (n == QLatin1String("short time")) return QStringLiteral("hh:nn");
    if (n == QLatin1String("medium time")) return QStringLiteral("hh:nn");
    if (n == QLatin1String("long time")) return QStringLiteral("h:nn:ss");
    return name;
}

bool toNumber(const QVariant& v, double& out) {
    if (v.typeId() == QMetaType::QString) {
        // Text is trimmed and a comma is read as the decimal point, so " 1,5 " gives 1.5.
        QString s = v.toString().trimmed();
        s.replace(u',', u'.');
        bool ok = false;
        out = s.toDouble(&ok);
        return ok && std::isfinite(out);
    }
    bool ok = false;
    out = v.toDouble(&ok);
    // Non-finite results count as failure.
    return ok && std::isfinite(out);
}

}  // namespace

QString jetStr(double v) {
    const QString t = numberText(v, u'.', false);
    // A non-negative value gets a leading space where the sign would be, and the fraction has no
    // leading zero: 0.5 gives " .5".
    return v >= 0 || t == QLatin1String("0") ? u' ' + (t.isEmpty() ? QStringLiteral("0") : t) : t;
}

QString jetStr(qint64 v) {
    return v >= 0 ? u' ' + QString::number(v) : QString::number(v);
}

// Comma separator with a leading zero: 0.5 gives "0,5".
QString jetNumberText(double v) {
    return numberText(v, u',', true);
}

QString jetDateText(double v) {
    // The digits are written directly: a local QDateTime costs a time-zone lookup per value, which
    // lists of a few thousand dated lines felt. Rounding as jetToDateTime: to the millisecond, a
    // fraction that rounds up to a whole day is the next day's midnight.
    if (!jetDateInRange(v)) return QString();
    long long day = static_cast<long long>(std::trunc(v));
    long long ms = std::llround(jetTimeOfDay(v) * 86400000.0);
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        day += v >= 0 ? 1 : -1;
    }
    // The whole part decides whether a date is shown: 1.25 gives "31.12.1899 6:00:00", and 0.5
    // gives only "12:00:00".
    const bool hasDate = std::trunc(v) != 0;
    const bool hasTime = ms != 0;
    const auto two = [](QString& out, long long n) {
        out += QChar(u'0' + int(n / 10));
        out += QChar(u'0' + int(n % 10));
    };
    QString text;
    text.reserve(19);
    if (hasDate) {
        int y = 0, m = 0, d = 0;
        jetCivilFromDay(day, y, m, d);
        two(text, d);
        text += u'.';
        two(text, m);
        text += u'.';
        // Years below 1000 are padded to four digits, for example 0100.
        text += QString::number(y).rightJustified(4, u'0');
    }
    if (hasTime || !hasDate) {  // day 0 is a time of day, midnight included
        if (hasDate) text += u' ';
        const long long seconds = ms / 1000;
        // The hour is not padded, but minutes and seconds are.
        text += QString::number(seconds / 3600);
        text += u':';
        two(text, seconds / 60 % 60);
        text += u':';
        two(text, seconds % 60);
    }
    return text;
}

// Null gives empty text, and non-numeric text is returned unchanged unless a date pattern reads it
// as a date. nullopt means no text can be formed: a day outside the range or a percent overflow.
std::optional<QString> jetFormat(const QVariant& value, const QString& rawPattern) {
    if (value.isNull()) return QString();
    const QString pattern = namedFormat(rawPattern);
    double v = 0;
    if (!toNumber(value, v)) {
        double day = 0;
        if (isDatePattern(pattern) && jetParseDate(value.toString(), day, true))
            return formatDate(day, pattern);
        return value.toString();
    }
    if (pattern.isEmpty() || pattern.compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0)
        return jetNumberText(v);
    if (pattern.compare(QLatin1String("general date"), Qt::CaseInsensitive) == 0) {
        if (!jetDateInRange(v)) return std::nullopt;
        return jetDateText(v);
    }
    return isDatePattern(pattern) ? formatDate(v, pattern) : formatNumber(v, pattern);
}

QVariant jetFormatNumber(const QVariant& value, const QString& rawPattern) {
    if (value.isNull()) return QVariant();
    const QString pattern = namedFormat(rawPattern);
    double v = 0;
    if (!toNumber(value, v)) return QVariant();
    // An empty or date pattern returns the number unrounded. Otherwise the number is rounded half
    // up to the first section's maxDec, and anything that is not a number gives null.
    if (pattern.isEmpty() || isDatePattern(pattern)) return v;
    const NumberPattern p = parseNumberSection(splitSections(pattern)[0]);
    return jetRoundHalfUp(v, p.maxDec);
}

// Rounding the 15-digit form makes 2.675, whose double lies just below 2.675, round to 2.68 at 2
// decimals.
double jetRoundHalfUp(double v, int decimals) {
    Decimal d = toDecimal(v);
    roundDecimal(d, decimals, false);
    return decimalValue(d);
}

// Ties go to the even digit: 2.5 gives 2 and 3.5 gives 4 at 0 decimals.
double jetRoundHalfEven(double v, int decimals) {
    Decimal d = toDecimal(v);
    roundDecimal(d, decimals, true);
    return decimalValue(d);
}

double jetVal(const QString& text) {
    QString s;
    // Every whitespace character is dropped first, so "1 2 3" reads as 123.
    for (QChar c : text)
        if (!c.isSpace()) s += c;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(s);
    // Only the leading number counts: "12abc" gives 12, and text with no leading number gives 0.
    if (!m.hasMatch()) return 0.0;
    QString t = m.captured(0);
    // A D exponent is read as E, so "1D3" gives 1000.
    t.replace(u'd', u'e').replace(u'D', u'e');
    return t.toDouble();
}

bool jetParseDate(const QString& text, double& dayNumber, bool keepTime) {
    static const QRegularExpression dmy(QStringLiteral(
        "^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    QRegularExpressionMatch m = dmy.match(text);
    if (m.hasMatch()) {
        d = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        y = m.captured(3).toInt();
        // Two-digit years below 30 fall in the 2000s and the rest in the 1900s: "05.03.29" is
        // 2029-03-05.
        if (m.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
    } else if ((m = iso.match(text)).hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    } else {
        return false;
    }
    // Time groups that did not match are empty and read as 0.
    h = m.captured(4).toInt();
    mi = m.captured(5).toInt();
    s = m.captured(6).toInt();
    const QDate date(y, mo, d);
    // Dates QDate rejects, such as 31.02, and out-of-range hours, minutes or seconds make the
    // parse fail.
    if (!date.isValid() || h > 23 || mi > 59 || s > 59) return false;
    dayNumber = toJetDate(date);
    if (keepTime) {
        const double frac = (h * 3600 + mi * 60 + s) / 86400.0;
        // Below the epoch the fraction is subtracted, so the time still counts forward: 1899-12-29
        // 06:00 becomes -1.25.
        dayNumber = dayNumber >= 0 ? dayNumber + frac : dayNumber - frac;
    }
    return true;
}

}  // namespace sql::jet
