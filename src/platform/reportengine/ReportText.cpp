/*
 * Measures and breaks report text on a fixed 96-dpi image, so the layout does not depend on the
 * screen or printer. Metrics and text widths are cached per font style, behind a shortcut for the
 * style used last. wrap turns a memo's text into lines that fit its width. formatNumber formats
 * one number after a printf-like pattern, with a comma as the decimal sign.
 */
#include "platform/reportengine/ReportText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace reportengine {

namespace {

// A paint device of exactly 96 dots per inch for measuring.
QImage& measureDevice() {
    // Built once; the 1x1 image is only a measuring device, with its dots per metre set to
    // kPixelsPerInch per inch.
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(qRound(kPixelsPerInch / 0.0254));
        img.setDotsPerMeterY(qRound(kPixelsPerInch / 0.0254));
        return img;
    }();
    return image;
}

// The cache key joins the family, size and the three flags, the same fields that sameFont
// compares.
QString styleKey(const TextStyle& s) {
    return QStringLiteral("%1|%2|%3%4%5")
        .arg(s.family)
        .arg(s.fontSize)
        .arg(s.bold)
        .arg(s.italic)
        .arg(s.underline);
}

bool sameFont(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.family == b.family;
}

// A font's metrics on the measuring device and the widths of the texts already measured in it:
// a list repeats many texts (quantities, prices, units), which are then not shaped again.
struct Measure {
    explicit Measure(const QFont& font) : metrics(font, &measureDevice()) {}
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

Measure& measure(const TextStyle& style) {
    // Memos of a row mostly share one font: the last one is found without building a key.
    static TextStyle lastStyle;
    static Measure* last = nullptr;
    if (last && sameFont(style, lastStyle)) return *last;
    // The cache holds shared pointers, so a Measure stays at the same address when the hash grows,
    // and the pointer in last stays valid.
    static QHash<QString, std::shared_ptr<Measure>> cache;
    const QString key = styleKey(style);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, std::make_shared<Measure>(ReportText::font(style)));
    lastStyle = style;
    last = it->get();
    return *last;
}

const QFontMetricsF& metrics(const TextStyle& style) {
    return measure(style).metrics;
}

QString chopTrailingBlanks(QString s) {
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

}  // namespace

// An empty family falls back to a list of common sans fonts. A named family is followed by one
// fallback, used when the named font lacks a glyph or is not installed.
QFont ReportText::font(const TextStyle& style) {
    QFont f;
    if (style.family.isEmpty())
        f.setFamilies(
            {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    else
        f.setFamilies({style.family, QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(style.fontSize);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setKerning(false);  // the same advances on every paint target
    return f;
}

double ReportText::lineHeight(const TextStyle& style) {
    return metrics(style).lineSpacing();
}

double ReportText::ascent(const TextStyle& style) {
    return metrics(style).ascent();
}

double ReportText::textWidth(const TextStyle& style, const QString& text) {
    Measure& m = measure(style);
    const auto it = m.widths.constFind(text);
    if (it != m.widths.constEnd()) return *it;
    // Widths are cleared all at once past 20000 texts, which bounds the memory a long list can
    // take.
    if (m.widths.size() > 20000) m.widths.clear();
    const double width = m.metrics.horizontalAdvance(text);
    m.widths.insert(text, width);
    return width;
}

QStringList ReportText::wrap(const QString& text, const TextStyle& style, double memoWidth) {
    QStringList out;
    // The room between the two side gaps is never less than 1, so the line width handed to the
    // layout stays positive.
    const double avail = std::max(1.0, memoWidth - 2 * kMemoGapX);
    QString normalized = text;
    // Carriage returns are dropped, so both CRLF and LF end a paragraph; each paragraph starts a
    // new line, and an empty one stays as an empty line.
    normalized.remove(QLatin1Char('\r'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        // A text a little wider than the room between the gaps still prints whole when it fits the
        // memo itself ("ед.изм" in a narrow column).
        if (!style.wordWrap || para.isEmpty() || textWidth(style, para) <= std::max(avail, memoWidth - 1)) {
            out << para;
            continue;
        }
        // The layout is measured on the same 96-dpi device; it breaks at word boundaries, or
        // inside a word that is wider than the line on its own.
        QTextLayout layout(para, font(style), &measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(avail);
            // Trailing blanks are chopped off, so they do not push right-aligned or centred lines
            // away from their edge.
            out << chopTrailingBlanks(para.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return out;
}

// Only the characters after a single '%' are read as a specifier: an optional '-', width digits,
// an optional '.' with precision digits, and a type letter in either case. '%%' gives a literal
// percent sign.
QString formatNumber(const QString& format, double value) {
    QString out;
    const QChar comma = QLatin1Char(',');
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool leftJustify = false;
        if (j < format.size() && format[j] == QLatin1Char('-')) {
            leftJustify = true;
            ++j;
        }
        int width = -1;
        int precision = -1;
        while (j < format.size() && format[j].isDigit())
            width = std::max(width, 0) * 10 + format[j++].digitValue();
        if (j < format.size() && format[j] == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < format.size() && format[j].isDigit())
                precision = precision * 10 + format[j++].digitValue();
        }
        if (j >= format.size()) {  // an unfinished specifier is printed as it stands
            out += format.mid(i);
            break;
        }
        const char type = format[j].toLower().toLatin1();
        QString text;
        switch (type) {
            case 'd':
            case 'u': {
                // d and u round to the nearest integer. A precision is a minimum count of digits,
                // with the sign kept in front: -7 with "%.3d" gives "-007".
                text = QString::number(qint64(std::llround(value)));
                if (precision > 0) {  // minimum count of digits
                    const bool negative = text.startsWith(QLatin1Char('-'));
                    QString digits = negative ? text.mid(1) : text;
                    digits = digits.rightJustified(precision, QLatin1Char('0'));
                    text = negative ? QLatin1Char('-') + digits : digits;
                }
                break;
            }
            case 'x':
                text = QString::number(qint64(std::llround(value)), 16).toUpper();
                break;
            case 'f':
            case 'e':
            case 'g': {
                // Without a precision, f and e show 2 decimals and g shows 15 significant digits;
                // e and g use uppercase.
                const int p = precision < 0 ? (type == 'g' ? 15 : 2) : precision;
                text = QString::asprintf(type == 'f' ? "%.*f" : type == 'e' ? "%.*E" : "%.*G", p, value);
                // The decimal sign becomes a comma: "%.1f" of 3.14 gives "3,1".
                text.replace(QLatin1Char('.'), comma);
                break;
            }
            case 'n':
            case 'm': {
                // n and m format in the Russian locale, so its group separator and decimal sign
                // appear, with 2 decimals unless a precision is given.
                QLocale ru(QLocale::Russian, QLocale::Russia);
                text = ru.toString(value, 'f', precision < 0 ? 2 : precision);
                break;
            }
            default:  // 's' and anything else: the plain number
                text = QString::number(value, 'g', 15).replace(QLatin1Char('.'), comma);
                break;
        }
        // The width pads with spaces, on the left by default and on the right after '-': "%8.2f"
        // of 3.5 gives "    3,50". A longer text is never cut.
        if (width > 0 && text.size() < width)
            text = leftJustify ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
        // i now points at the type letter, and the loop's ++i steps past it.
        i = j;
    }
    return out;
}

}  // namespace reportengine
