/*
 * Turns numbers and date-times into display text and back under the Russian locale: number formats
 * are split into positive/negative/zero sections, each section's digit placeholders are read into
 * digit counts, and the value is rounded, padded, grouped and wrapped in the section's literal
 * text. Date formats in the program's own letters are rewritten into Qt patterns. Stored day
 * numbers are converted to and from QDateTime against a fixed epoch. Nothing here keeps state
 * except two function-local statics, the epoch and the locale.
 */
#include "platform/data/DisplayFormat.h"

#include <QStringList>
#include <cmath>

namespace data {

namespace {

// Day number zero. For example, 1.5 maps to 1899-12-31 12:00, because the fraction is the time of
// day.
const QDateTime& epoch() {
    static const QDateTime e(QDate(1899, 12, 30), QTime(0, 0));
    return e;
}

// Splits the sections of a number format on ';' outside quotes.
QStringList splitSections(const QString& format) {
    // Quote characters are kept in each section so that formatSection and literal() can still tell
    // quoted text from placeholders.
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Literal text with quotes removed.
QString literal(const QString& s) {
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

// Inserts sep before each digit whose distance from the end is a multiple of three. For example,
// "1234567" gives n=7, and separators go before index 1 and index 4, so the result is 1 234 567
// with sep.
QString groupDigits(const QString& digits, QChar sep) {
    QString out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// Expects a non-negative value; the sign is handled by formatFloat or by a negative section's own
// literal "-". For example, "#,##0.00" with 1234.5 gives minInt 1, minFrac 2 and maxFrac 2; fixed
// is "1234.50", then ip "1234" and fp "50"; grouping gives 1 234, and the result is 1 234,50.
QString formatSection(double absValue, const QString& section) {
    // Find the placeholder span (outside quotes).
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // A section with no placeholders, such as the quoted empty zero section '', prints only its
    // literal text, which here is nothing.
    if (first < 0) return literal(section);
    const QString prefix = literal(section.left(first));
    const QString suffix = literal(section.mid(last + 1));
    const QString spec = section.mid(first, last - first + 1);
    const int dot = int(spec.indexOf(u'.'));
    const QString intPart = dot < 0 ? spec : spec.left(dot);
    const QString fracPart = dot < 0 ? QString() : spec.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));

    QString fixed = QString::number(absValue, 'f', maxFrac);
    QString ip = fixed, fp;
    if (int p = int(fixed.indexOf(u'.')); p >= 0) {
        ip = fixed.left(p);
        fp = fixed.mid(p + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(u'0')) fp.chop(1);
    // With no required integer digit, as in "#.##", a zero integer part disappears, so 0.5 prints
    // as ,5.
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    const QLocale loc = DisplayFormat::locale();
    // Uses the first character of the locale's group separator. Grouping is applied after zero
    // padding, so padded zeros are grouped too.
    if (grouping) ip = groupDigits(ip, loc.groupSeparator().at(0));
    QString out = prefix + ip;
    if (!fp.isEmpty()) out += loc.decimalPoint() + fp;
    return out + suffix;
}

}  // namespace

QLocale DisplayFormat::locale() {
    static const QLocale ru(QLocale::Russian, QLocale::Russia);
    return ru;
}

QString DisplayFormat::formatGeneral(double value) {
    if (std::isnan(value) || std::isinf(value)) return QString();
    // A precision of 15 significant digits in 'g' mode also strips trailing zeros.
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        // Large or tiny numbers: keep the exponent form of the general format.
        s.replace(u'.', DisplayFormat::locale().decimalPoint());
        // The point is replaced before upper-casing, so 1e20 becomes 1E+20 and 1.5e-20 becomes
        // 1,5E-20.
        return s.toUpper();
    }
    s.replace(u'.', DisplayFormat::locale().decimalPoint());
    // QString::number gives "-0" for negative zero, which is shown as 0.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString DisplayFormat::formatFloat(double value, const QString& format) {
    if (format.isEmpty()) return formatGeneral(value);
    const QStringList sections = splitSections(format);
    QString section = sections.value(0);
    bool negative = value < 0;
    bool useMinus = negative;
    // An empty second section, as in "0.00;", leaves the first section in use with a leading
    // minus.
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        useMinus = false;
    }
    // Whether the value is zero once rounded to the section's decimals.
    const int dot = int(section.indexOf(u'.'));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < section.size() && (section[i] == u'0' || section[i] == u'#'); ++i)
            ++decimals;
    const double scale = std::pow(10.0, decimals);
    const bool roundsToZero = std::llround(std::fabs(value) * scale) == 0;
    // For example, -0.001 with "0.00" gives llround(0.1) = 0. With a third section it prints that
    // section; otherwise it prints 0,00 with no minus. With "0.00;-0.00;''" the result is empty
    // text.
    if (roundsToZero) {
        if (sections.size() > 2) return formatSection(0.0, sections[2]);
        useMinus = false;
    }
    QString out = formatSection(std::fabs(value), section);
    return useMinus ? QStringLiteral("-") + out : out;
}

QDateTime DisplayFormat::fromDayNumber(double days) {
    // Rounds to whole milliseconds before adding them to the epoch, so fractions that are not
    // exact binary values still land on the intended time.
    const qint64 ms = qint64(std::llround(days * 86400000.0));
    return epoch().addMSecs(ms);
}

double DisplayFormat::toDayNumber(const QDateTime& dt) {
    // Rebuilds the date-time from its date and time alone, so the day number is taken from the
    // wall-clock reading.
    return double(epoch().msecsTo(QDateTime(dt.date(), dt.time()))) / 86400000.0;
}

QString DisplayFormat::toQtDateFormat(const QString& format) {
    // Delphi style: d dd ddd dddd, m mm mmm mmmm (month, or minutes right after h), yy yyyy, h hh,
    // n nn (minutes), s ss, z zzz, am/pm.
    QString out;
    // Set by an hour run. Only a d, y or m run clears it, so in "hh:mm" the ':' keeps it and "mm"
    // becomes minutes; in "dd.mm" it becomes months.
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c) ++n;
        switch (c.unicode()) {
            case 'd':
                out += QString(n, u'd');
                afterHour = false;
                break;
            case 'y':
                out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
                afterHour = false;
                break;
            case 'm':
                out += afterHour ? QString(qMin(n, 2), u'm') : QString(n, u'M');
                afterHour = false;
                break;
            case 'n':
                out += QString(qMin(n, 2), u'm');
                break;
            case 'h':
                out += QString(qMin(n, 2), u'H');
                afterHour = true;
                break;
            case 's':
                out += QString(qMin(n, 2), u's');
                break;
            case 'z':
                out += QString(n >= 3 ? 3 : 1, u'z');
                break;
            case '\'':
            case '"': {
                // Quoted text is copied as a Qt literal, with its single quotes doubled. An
                // unclosed quote takes the rest of the format.
                const int end = int(format.indexOf(format[i], i + 1));
                const QString lit = end < 0 ? format.mid(i + 1) : format.mid(i + 1, end - i - 1);
                out += u'\'' + QString(lit).replace(u'\'', QStringLiteral("''")) + u'\'';
                i = end < 0 ? int(format.size()) : end + 1;
                continue;
            }
            default:
                // Unknown letters are quoted so that Qt does not read them as pattern letters.
                // Other characters pass through as separators.
                if (c.isLetter())
                    out += u'\'' + QString(n, format[i]) + u'\'';
                else
                    out += QString(n, format[i]);
        }
        i += n;
    }
    return out;
}

QString DisplayFormat::formatDateTime(const QDateTime& dt, const QString& format, bool dateOnly,
                                      bool timeOnly) {
    if (!format.isEmpty()) return locale().toString(dt, toQtDateFormat(format));
    // Without a format, a date-time at exactly midnight is shown as a date alone.
    if (timeOnly) return dt.time().toString(QStringLiteral("H:mm:ss"));
    if (dateOnly || dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
}

bool DisplayFormat::parseNumber(const QString& text, double& out) {
    QString t = text.trimmed();
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.replace(u',', u'.');
    if (t.isEmpty()) return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

}  // namespace data
