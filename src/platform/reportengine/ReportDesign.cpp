/*
 * Reads an XML layout into a report design and later fills its bracketed expressions from
 * variables and datasets. load and parse run DesignReader, which builds the bands, the single data
 * section and the variable names, and syntax-checks every bracketed expression in text memos
 * through ExprParser. The caller then sets variables and adds datasets, and build copies the
 * design: it binds the data band's field memos to a dataset and works out every text that prints
 * once. Page, total-page and line tokens are left in brackets so memoText can fill them per page.
 * prepare hands the built design on for pagination.
 */
#include "platform/reportengine/ReportDesign.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/reportengine/ReportFunctions.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportText.h"

namespace reportengine {

namespace {

// Names the engine fills in itself while it lays out the pages.
bool isPageName(const QString& name) {
    // An exact, case-sensitive match on the trimmed inner text. evaluate puts these back with
    // their brackets.
    return name == QLatin1String("PAGE#") || name == QLatin1String("TOTALPAGES#") ||
           name == QLatin1String("LINE#");
}

// Only these numeric types count. A string of digits, a bool or a date is not a number, so display
// formats skip it.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

QString numberText(double d) {
    // Whole values under 10^15 print without decimals (3.0 gives "3"). Others print with up to 15
    // significant digits and a decimal comma (2.5 gives "2,5").
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString valueText(const QVariant& v) {
    // Invalid and null values print as empty text. A date-time keeps only its date.
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    if (isNumber(v)) return numberText(v.toDouble());
    return v.toString();
}

// "0.00", "0.###", "#,##0.00" as the designers write them; "%2.2f" as the engine's formats.
QString formatNumeric(const QString& format, double value) {
    // Formats starting with '%' go to formatNumber, and surrounding padding is trimmed.
    if (format.startsWith(QLatin1Char('%'))) return formatNumber(format, value).trimmed();
    const int dot = format.indexOf(QLatin1Char('.'));
    // Only the part after the first dot matters. Its zeros are mandatory decimals, and its other
    // characters are optional ones.
    const QString decimals = dot < 0 ? QString() : format.mid(dot + 1);
    const int mandatory = int(decimals.count(QLatin1Char('0')));
    QString s = QString::number(value, 'f', int(decimals.size()));
    // Trailing zeros are dropped only from the optional places. For example, "0.###" with 2:
    // "2.000" keeps two characters, so it is chopped to "2." and then to "2". "0.0##" with 3.1
    // gives "3.100", chopped to "3.1".
    if (decimals.size() > mandatory) {
        int keep = int(s.size()) - int(decimals.size() - mandatory);
        while (s.size() > keep && s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // The decimal separator printed is always a comma.
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// What an expression needs from the report while it is worked out.
struct ExprContext {
    std::function<QVariant(const QString&)> name;      // a variable or a field
    std::function<QVariant(const QString&)> variable;  // <name>
    std::function<QVariant(const QString&)> sum;       // SUM(field) over the data band
    bool checkOnly = false;                            // syntax only: nothing is looked up
};

// One expression between square brackets: name | <variable> | 'text' | number | NAME(arg, …).
class ExprParser {
public:
    // Keeps a reference to the context, so the context must outlive the parser.
    ExprParser(const QString& text, const ExprContext& context) : s_(text), c_(context) {}

    QVariant parse() {
        QVariant v = expr();
        skip();
        // The text must be exactly one expression. Anything after it but spaces fails.
        if (pos_ < s_.size()) fail(QStringLiteral("лишний текст «%1»").arg(s_.mid(pos_)));
        return v;
    }

private:
    // Callers catch this and add the form name and line.
    [[noreturn]] void fail(const QString& what) { throw EReportDesignError(what); }
    void skip() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
    }
    // '.' lets a name carry its dataset ("set.field"), and '#' lets the page tokens parse as
    // names.
    static bool nameChar(QChar ch) {
        return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('#') ||
               ch == QLatin1Char('.');
    }
    QString name() {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && nameChar(s_[pos_])) ++pos_;
        if (pos_ == start) fail(QStringLiteral("ожидалось имя в «%1»").arg(s_));
        return s_.mid(start, pos_ - start);
    }

    QVariant expr() {
        skip();
        if (pos_ >= s_.size()) fail(QStringLiteral("пустое выражение"));
        const QChar ch = s_[pos_];
        // A quoted text runs to the next quote; there is no escape for a quote inside it.
        if (ch == QLatin1Char('\'')) {
            const qsizetype end = s_.indexOf(QLatin1Char('\''), pos_ + 1);
            if (end < 0) fail(QStringLiteral("не закрыта кавычка в «%1»").arg(s_));
            const QString text = s_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return text;
        }
        if (ch == QLatin1Char('<')) {
            ++pos_;
            const QString n = name();
            if (pos_ >= s_.size() || s_[pos_] != QLatin1Char('>'))
                fail(QStringLiteral("не закрыта скобка <%1>").arg(n));
            ++pos_;
            // In syntax-only mode nothing is looked up, and the value is an invalid QVariant.
            return c_.checkOnly ? QVariant() : c_.variable(n);
        }
        // A number is an optional leading '-' followed by digits and dots. "-" alone or "1.2.3"
        // fails to convert and is reported.
        if (ch.isDigit() || ch == QLatin1Char('-')) {
            const qsizetype start = pos_++;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.'))) ++pos_;
            bool ok = false;
            const double d = s_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok) fail(QStringLiteral("неверное число «%1»").arg(s_.mid(start, pos_ - start)));
            return d;
        }
        const QString n = name();
        skip();
        // A name followed by '(' is a function call. Otherwise it is a plain name.
        if (pos_ < s_.size() && s_[pos_] == QLatin1Char('(')) {
            ++pos_;
            QVariantList args;
            skip();
            // An empty argument list: "NOW()" calls with no arguments.
            if (pos_ < s_.size() && s_[pos_] == QLatin1Char(')')) {
                ++pos_;
            } else {
                for (;;) {
                    // SUM's argument is read as a raw field name and summed through the context,
                    // not evaluated as an expression.
                    if (n.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
                        skip();
                        const QString field = name();
                        args << (c_.checkOnly ? QVariant() : c_.sum(field));
                    } else {
                        args << expr();
                    }
                    skip();
                    if (pos_ < s_.size() && s_[pos_] == QLatin1Char(',')) {
                        ++pos_;
                        continue;
                    }
                    if (pos_ < s_.size() && s_[pos_] == QLatin1Char(')')) {
                        ++pos_;
                        break;
                    }
                    // After an argument only ',' or ')' may follow. Running out of text also fails
                    // here.
                    fail(QStringLiteral("не закрыта скобка функции %1").arg(n));
                }
            }
            return call(n, args);
        }
        return c_.checkOnly ? QVariant() : c_.name(n);
    }

    QVariant call(const QString& n, const QVariantList& args) {
        if (n.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
            // The argument count is checked even in syntax-only mode. The sum itself was already
            // worked out while reading the argument.
            if (args.size() != 1) fail(QStringLiteral("SUM ждет одно поле"));
            return args[0];
        }
        if (n.compare(QLatin1String("FORMATNUMERIC"), Qt::CaseInsensitive) == 0) {
            if (args.size() != 2) fail(QStringLiteral("FORMATNUMERIC ждет формат и число"));
            if (c_.checkOnly) return QVariant();
            const QVariant v = args[1];
            // A missing value prints as empty text. A value that cannot convert to a number prints
            // as its own text.
            if (!v.isValid() || v.isNull()) return QString();
            bool ok = false;
            const double d = v.toDouble(&ok);
            return ok ? formatNumeric(args[0].toString(), d) : v.toString();
        }
        // In syntax-only mode any other function name passes, so an unknown name is only reported
        // when evaluated.
        if (c_.checkOnly) return QVariant();
        // callReportFunction answers with no value when it does not know the name.
        if (std::optional<QVariant> r = callReportFunction(n, args)) return *r;
        fail(QStringLiteral("неизвестная функция %1").arg(n));
    }

    QString s_;
    const ExprContext& c_;
    qsizetype pos_ = 0;
};

// Calls each expression of a text with its inner part and puts back what it returns.
QString replaceExpressions(const QString& text, const std::function<QString(const QString&)>& work) {
    // Text outside brackets is copied as is, and each bracketed part is replaced by what `work`
    // returns. For example, "Page [PAGE#]" passes "PAGE#" to `work`.
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            out += text.mid(pos);
            break;
        }
        out += text.mid(pos, open - pos);
        // The expression ends at the bracket that closes it; brackets inside quotes do not count.
        int depth = 0;
        bool quoted = false;
        qsizetype close = -1;
        // Scanning from the opening bracket makes the depth 1 there, so "[a[b]]" hands "a[b]" to
        // `work`.
        for (qsizetype i = open; i < text.size(); ++i) {
            const QChar ch = text[i];
            // A quote toggles quoting, so in "['x]y']" the inner ']' is skipped.
            if (ch == QLatin1Char('\'')) quoted = !quoted;
            if (quoted) continue;
            if (ch == QLatin1Char('[')) ++depth;
            if (ch == QLatin1Char(']') && --depth == 0) {
                close = i;
                break;
            }
        }
        // An unmatched '[' throws. A ']' with no '[' before it is copied as plain text.
        if (close < 0) throw EReportDesignError(QStringLiteral("не закрыта скобка [ в «%1»").arg(text));
        out += work(text.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return out;
}

// Reads the layout file into a report design.
class DesignReader {
public:
    DesignReader(const QByteArray& xml, QString name) : xml_(xml), name_(std::move(name)) {}

    void read(Report& report, QString& description, QStringList& variables) {
        // readNextStartElement returns false both for an empty document and for an XML error.
        if (!xml_.readNextStartElement()) damaged();
        if (xml_.name() != QLatin1String("report"))
            fail(QStringLiteral("это не описание формы (ожидался элемент <report>)"));
        description = xml_.attributes().value(QLatin1String("description")).toString();
        report.title = xml_.attributes().value(QLatin1String("title")).toString();
        // Without a title the description is used.
        if (report.title.isEmpty()) report.title = description;
        // The report font size and family are the defaults for every memo style.
        fontSize_ = number(QStringLiteral("font-size"), 10);
        family_ = xml_.attributes().value(QLatin1String("font")).toString();
        report.paperSize = QSizeF(mm(number(QStringLiteral("paper-width"), 210)),
                                  mm(number(QStringLiteral("paper-height"), 297)));
        if (xml_.attributes().hasAttribute(QLatin1String("margins"))) {
            const QList<double> m = numbers(QStringLiteral("margins"), 4);
            // Exactly four numbers in millimetres, in the order left, top, right, bottom.
            report.margins = QMarginsF(mm(m[0]), mm(m[1]), mm(m[2]), mm(m[3]));
        }
        // Every column-header, data and footer band goes into this one section.
        std::optional<DataSection> section;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("variables")) {
                while (xml_.readNextStartElement()) readVariable(variables);
            } else if (xml_.name() == QLatin1String("variable")) {
                readVariable(variables);
            } else if (xml_.name() == QLatin1String("band")) {
                readBand(report, section);
            } else {
                fail(QStringLiteral("неизвестный элемент <%1>").arg(xml_.name()));
            }
        }
        // The loop also ends on an XML error, which is reported as a damaged form.
        if (xml_.hasError()) damaged();
        if (section) {
            // The section is added only after all bands are read, and its header and footer print
            // even without rows.
            section->printIfEmpty = true;
            report.sections.push_back(std::move(*section));
        }
    }

private:
    [[noreturn]] void fail(const QString& what) {
        throw EReportDesignError(
            QStringLiteral("Ошибка в форме «%1», строка %2: %3").arg(name_).arg(xml_.lineNumber()).arg(what));
    }
    // An empty error string means nothing could be read, so the message says the file is empty.
    [[noreturn]] void damaged() {
        throw EReportDesignError(
            QStringLiteral("Форма «%1» повреждена (строка %2): %3")
                .arg(name_)
                .arg(xml_.lineNumber())
                .arg(xml_.errorString().isEmpty() ? QStringLiteral("файл пуст") : xml_.errorString()));
    }

    double number(const QString& attr, double fallback) {
        const QStringView v = xml_.attributes().value(attr);
        // A missing or empty attribute gives the fallback.
        if (v.isEmpty()) return fallback;
        bool ok = false;
        // A decimal comma is accepted as well as a dot.
        const double d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Only finite values between -10000 and 10000 are accepted.
        if (!ok || !std::isfinite(d) || d < -10000 || d > 10000)
            fail(QStringLiteral("неверное число в атрибуте %1: «%2»").arg(attr, v.toString()));
        return d;
    }
    double required(const QString& attr) {
        if (!xml_.attributes().hasAttribute(attr))
            fail(QStringLiteral("у <%1> нет атрибута %2").arg(xml_.name(), attr));
        return number(attr, 0);
    }
    QList<double> numbers(const QString& attr, int count) {
        // Space-separated numbers with dot decimals. For example, margins="10 15 10 15".
        const QStringList parts =
            xml_.attributes().value(attr).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<double> out;
        for (const QString& p : parts) {
            bool ok = false;
            const double d = p.toDouble(&ok);
            // Reading stops at the first part that is not a number from 0 to 1000, so the count
            // check below fails for it.
            if (!ok || d < 0 || d > 1000) break;
            out << d;
        }
        if (out.size() != count)
            fail(QStringLiteral("в атрибуте %1 ожидается %2 числа: «%3»")
                     .arg(attr)
                     .arg(count)
                     .arg(xml_.attributes().value(attr).toString()));
        return out;
    }
    bool flag(const QString& attr, bool fallback) {
        const QString v = xml_.attributes().value(attr).toString().toLower();
        if (v.isEmpty()) return fallback;
        // Case-insensitive: yes/true/1 and no/false/0. Anything else fails.
        if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) return true;
        if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0")) return false;
        fail(QStringLiteral("в атрибуте %1 ожидается yes или no: «%2»").arg(attr, v));
    }

    void readVariable(QStringList& variables) {
        if (xml_.name() != QLatin1String("variable"))
            fail(QStringLiteral("неизвестный элемент <%1>").arg(xml_.name()));
        const QString n = xml_.attributes().value(QLatin1String("name")).toString().trimmed();
        if (n.isEmpty()) fail(QStringLiteral("у переменной нет имени"));
        variables << n;
        // The element's content is skipped, which leaves the reader on its end tag for the next
        // readNextStartElement.
        xml_.skipCurrentElement();
    }

    void readBand(Report& report, std::optional<DataSection>& section) {
        const QString kind = xml_.attributes().value(QLatin1String("kind")).toString();
        Band band;
        band.name = kind;
        // The height is required and given in millimetres.
        band.height = mm(required(QStringLiteral("height")));
        band.stretch = flag(QStringLiteral("stretch"), false);
        band.printOnFirstPage = flag(QStringLiteral("first-page"), true);
        // Repeat is on unless the band says otherwise.
        band.reprintOnNewPage = flag(QStringLiteral("repeat"), true);
        // The title, page header, page footer and summary each have one slot in the report. The
        // other kinds belong to the section.
        std::optional<Band>* slot = nullptr;
        if (kind == QLatin1String("title")) {
            band.kind = BandKind::ReportTitle;
            slot = &report.titleBand;
        } else if (kind == QLatin1String("page-header")) {
            band.kind = BandKind::PageHeader;
            slot = &report.pageHeader;
        } else if (kind == QLatin1String("page-footer")) {
            band.kind = BandKind::PageFooter;
            slot = &report.pageFooter;
        } else if (kind == QLatin1String("summary")) {
            band.kind = BandKind::Summary;
            slot = &report.summary;
        } else if (kind == QLatin1String("column-header")) {
            band.kind = BandKind::ColumnHeader;
        } else if (kind == QLatin1String("data")) {
            band.kind = BandKind::Data;
        } else if (kind == QLatin1String("footer")) {
            band.kind = BandKind::Footer;
        } else {
            fail(
                QStringLiteral("неизвестный вид бланка «%1» (title, page-header, page-footer, column-header, "
                               "data, footer, summary)")
                    .arg(kind));
        }
        const bool inSection = !slot;
        // A band with its own slot may appear only once.
        if (slot && *slot) fail(QStringLiteral("бланк «%1» описан дважды").arg(kind));
        // The band's items are read before it is stored, which consumes the band element up to its
        // end tag.
        readItems(band);
        if (slot) {
            *slot = std::move(band);
            return;
        }
        // The section is created by the first section band of any kind.
        if (inSection && !section) section.emplace();
        if (band.kind == BandKind::ColumnHeader) {
            if (section->header) fail(QStringLiteral("бланк «%1» описан дважды").arg(kind));
            section->header = std::move(band);
        } else if (band.kind == BandKind::Footer) {
            if (section->footer) fail(QStringLiteral("бланк «%1» описан дважды").arg(kind));
            section->footer = std::move(band);
        } else {
            // The check is on the reader, so a second data band fails wherever it appears. A
            // section without a data band keeps a default-constructed one.
            if (hasData_) fail(QStringLiteral("бланк «data» описан дважды"));
            hasData_ = true;
            section->data = std::move(band);
        }
    }

    TextStyle style() {
        TextStyle s;
        s.fontSize = number(QStringLiteral("size"), fontSize_);
        // Sizes from 1 to 200 are accepted. Without a size attribute the report's font-size is
        // used.
        if (s.fontSize < 1 || s.fontSize > 200)
            fail(QStringLiteral("неверный размер шрифта %1").arg(s.fontSize));
        // A font attribute overrides the report's family even when it is empty.
        s.family = xml_.attributes().hasAttribute(QLatin1String("font"))
                       ? xml_.attributes().value(QLatin1String("font")).toString()
                       : family_;
        s.bold = flag(QStringLiteral("bold"), false);
        s.italic = flag(QStringLiteral("italic"), false);
        s.underline = flag(QStringLiteral("underline"), false);
        // Memos wrap unless wrap says no.
        s.wordWrap = flag(QStringLiteral("wrap"), true);
        const QString align = xml_.attributes().value(QLatin1String("align")).toString();
        if (align.isEmpty() || align == QLatin1String("left"))
            s.hAlign = HAlign::Left;
        else if (align == QLatin1String("right"))
            s.hAlign = HAlign::Right;
        else if (align == QLatin1String("center"))
            s.hAlign = HAlign::Center;
        else if (align == QLatin1String("justify"))
            s.hAlign = HAlign::Justify;
        else
            fail(QStringLiteral("неверное выравнивание «%1» (left, right, center, justify)").arg(align));
        const QString valign = xml_.attributes().value(QLatin1String("valign")).toString();
        if (valign.isEmpty() || valign == QLatin1String("top"))
            s.vAlign = VAlign::Top;
        else if (valign == QLatin1String("center"))
            s.vAlign = VAlign::Center;
        else if (valign == QLatin1String("bottom"))
            s.vAlign = VAlign::Bottom;
        else
            fail(QStringLiteral("неверное выравнивание «%1» (top, center, bottom)").arg(valign));
        return s;
    }

    int frame(int fallback) {
        // With no frame attribute the fallback applies: a box is framed on all sides, and text or
        // field has no frame.
        if (!xml_.attributes().hasAttribute(QLatin1String("frame"))) return fallback;
        int f = NoFrame;
        const QStringList sides = xml_.attributes()
                                      .value(QLatin1String("frame"))
                                      .toString()
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Sides are combined, so "left right" frames both sides. "none" adds nothing, and an empty
        // attribute gives no frame even on a box.
        for (const QString& side : sides) {
            if (side == QLatin1String("all"))
                f |= FrameAll;
            else if (side == QLatin1String("left"))
                f |= FrameLeft;
            else if (side == QLatin1String("top"))
                f |= FrameTop;
            else if (side == QLatin1String("right"))
                f |= FrameRight;
            else if (side == QLatin1String("bottom"))
                f |= FrameBottom;
            else if (side != QLatin1String("none"))
                fail(QStringLiteral("неверная сторона рамки «%1» (all, left, top, right, bottom, none)")
                         .arg(side));
        }
        return f;
    }

    QRectF rect() {
        // All four values are required and given in millimetres.
        return QRectF(mm(required(QStringLiteral("x"))), mm(required(QStringLiteral("y"))),
                      mm(required(QStringLiteral("width"))), mm(required(QStringLiteral("height"))));
    }

    void readItems(Band& band) {
        while (xml_.readNextStartElement()) {
            const QString item = xml_.name().toString();
            if (item == QLatin1String("text") || item == QLatin1String("field") ||
                item == QLatin1String("box")) {
                Memo m;
                m.rect = rect();
                m.style = style();
                m.frame = frame(item == QLatin1String("box") ? FrameAll : NoFrame);
                m.frameWidth = number(QStringLiteral("frame-width"), 1);
                m.displayFormat = xml_.attributes().value(QLatin1String("format")).toString();
                m.autoWidth = flag(QStringLiteral("auto-width"), false);
                if (item == QLatin1String("field")) {
                    // The field name is trimmed, and the element's content is skipped.
                    m.dataField = xml_.attributes().value(QLatin1String("name")).toString().trimmed();
                    if (m.dataField.isEmpty()) fail(QStringLiteral("у поля нет атрибута name"));
                    xml_.skipCurrentElement();
                } else {
                    // The line is taken before reading, because readElementText moves to the end
                    // tag, so errors point to where the memo starts.
                    const qint64 line = xml_.lineNumber();
                    // Nested elements inside a text or box are an XML error, reported as a damaged
                    // form.
                    m.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                    if (xml_.hasError()) damaged();
                    checkExpressions(m.text, line);
                }
                band.memos.push_back(std::move(m));
            } else if (item == QLatin1String("line")) {
                Line l;
                const QList<double> p = numbers(QStringLiteral("points"), 4);
                // Four points x1 y1 x2 y2 in millimetres. The line width, like frame-width, is
                // taken as given and is not converted.
                l.line = QLineF(mm(p[0]), mm(p[1]), mm(p[2]), mm(p[3]));
                l.width = number(QStringLiteral("width"), 1);
                band.lines.push_back(l);
                xml_.skipCurrentElement();
            } else {
                fail(QStringLiteral("неизвестный элемент <%1> (text, field, box, line)").arg(item));
            }
        }
        if (xml_.hasError()) damaged();
    }

    void checkExpressions(const QString& text, qint64 line) {
        ExprContext check;
        // Syntax only: names, variables and sums are not looked up, so the check needs no
        // datasets.
        check.checkOnly = true;
        try {
            // The unclosed-bracket error of replaceExpressions is raised inside this try as well,
            // so it is reported with the same form name and line.
            replaceExpressions(text, [&](const QString& inner) {
                ExprParser(inner, check).parse();
                return QString();
            });
        } catch (const EReportDesignError& e) {
            throw EReportDesignError(
                QStringLiteral("Ошибка в форме «%1», строка %2: %3").arg(name_).arg(line).arg(e.message()));
        }
    }

    QXmlStreamReader xml_;
    QString name_;
    double fontSize_ = 10;
    QString family_;
    bool hasData_ = false;
};

}  // namespace

DesignedReport DesignedReport::load(const QString& path) {
    QFile f(path);
    if (!f.exists()) throw EReportDesignError(QStringLiteral("Не найден файл формы «%1»").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportDesignError(
            QStringLiteral("Не удалось прочитать файл формы «%1»: %2").arg(path, f.errorString()));
    // Files over 4 MiB are refused before reading.
    if (f.size() > qint64(4) * 1024 * 1024)
        throw EReportDesignError(QStringLiteral("Файл формы «%1» слишком велик").arg(path));
    return parse(f.readAll(), path);
}

DesignedReport DesignedReport::parse(const QByteArray& xml, const QString& name) {
    DesignedReport r;
    r.source_ = name;
    QStringList names;
    DesignReader(xml, name).read(r.design_, r.description_, names);
    // Variables start with an invalid value until setVariable sets them.
    for (const QString& n : names) r.variables_.push_back({n, QVariant()});
    return r;
}

QStringList DesignedReport::variableNames() const {
    QStringList out;
    for (const Variable& v : variables_) out << v.name;
    return out;
}

void DesignedReport::setVariable(const QString& name, const QVariant& value) {
    for (Variable& v : variables_)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return;
        }
    // Setting a variable the form does not declare throws.
    throw EReportDesignError(QStringLiteral("В форме «%1» нет переменной %2").arg(source_, name));
}

QVariant DesignedReport::variable(const QString& name) const {
    for (const Variable& v : variables_)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.value;
    // An unknown name gives an invalid QVariant, which prints as empty text.
    return QVariant();
}

void DesignedReport::addDataSet(const data::Dataset* dataset) {
    // A null dataset is ignored. The order of adding matters, because datasetOf searches from the
    // last one added.
    if (dataset) datasets_.push_back(dataset);
}

const data::Dataset* DesignedReport::datasetOf(const QString& ref, QString* field) const {
    // "firm.name" names the dataset too; a plain name goes to the last dataset holding it.
    const qsizetype dot = ref.indexOf(QLatin1Char('.'));
    // The dot must come after at least one character. ".name" has no dataset part, and the whole
    // ref is then the field name.
    const QString set = dot > 0 ? ref.left(dot) : QString();
    const QString name = dot > 0 ? ref.mid(dot + 1) : ref;
    // The field name is written out even when no dataset has it.
    if (field) *field = name;
    for (auto it = datasets_.rbegin(); it != datasets_.rend(); ++it) {
        // Dataset names compare ignoring case, and field names must match exactly.
        if (!set.isEmpty() && (*it)->name().compare(set, Qt::CaseInsensitive) != 0) continue;
        if ((*it)->fieldNames().contains(name, Qt::CaseSensitive)) return *it;
    }
    return nullptr;
}

QString DesignedReport::evaluate(const QString& text, const data::Dataset* band,
                                 const QString& format) const {
    ExprContext c;
    c.variable = [this](const QString& n) { return variable(n); };
    c.name = [this](const QString& n) -> QVariant {
        // Variables win over fields of the same name.
        for (const Variable& v : variables_)
            if (v.name.compare(n, Qt::CaseInsensitive) == 0) return v.value;
        QString field;
        if (const data::Dataset* ds = datasetOf(n, &field)) {
            const data::Field& f = ds->field(field);
            // An empty dataset gives an invalid value, which prints as empty text.
            return ds->isEmpty() ? QVariant() : QVariant(f.displayText());
        }
        return QVariant();
    };
    c.sum = [this, band](const QString& field) -> QVariant {
        QString name;
        const data::Dataset* ds = datasetOf(field, &name);
        // The band's dataset takes over when it has a field with exactly the name written,
        // including any dot.
        if (band && band->fieldNames().contains(field)) {
            ds = band;
            name = field;
        }
        if (!ds) return QVariant();
        const int index = int(ds->fieldNames().indexOf(name));
        double total = 0;
        for (int row = 0; row < ds->recordCount(); ++row) total += ds->valueAt(row, index).toDouble();
        return total;
    };
    try {
        return replaceExpressions(text, [&](const QString& inner) -> QString {
            // Page tokens go back with their brackets for memoText to fill per page.
            if (isPageName(inner.trimmed())) return QLatin1Char('[') + inner.trimmed() + QLatin1Char(']');
            const QVariant v = ExprParser(inner, c).parse();
            // The memo's display format is used only when the expression's value is a number.
            if (!format.isEmpty() && isNumber(v)) return formatNumeric(format, v.toDouble());
            return valueText(v);
        });
    } catch (const EReportDesignError& e) {
        throw EReportDesignError(QStringLiteral("Ошибка в форме «%1»: %2").arg(source_, e.message()));
    }
}

std::shared_ptr<Report> DesignedReport::build() const {
    // The design is copied, so the DesignedReport can be built again with other variables or
    // datasets.
    auto report = std::make_shared<Report>(design_);
    const data::Dataset* rows = nullptr;
    if (!report->sections.empty()) {
        DataSection& s = report->sections.front();
        // The reader makes at most one section, so only the front one is bound. Each field memo
        // loses its dataset prefix, and the section gets the dataset of the last field memo that
        // resolves.
        for (Memo& m : s.data.memos)
            if (!m.dataField.isEmpty()) {
                QString field;
                if (const data::Dataset* ds = datasetOf(m.dataField, &field)) rows = ds;
                m.dataField = field;
            }
        s.dataset = rows;
        // With rowCount 0, a data band whose fields resolve to no dataset prints no rows.
        s.rowCount = 0;
    }
    // Everything outside the data band prints once: its texts are worked out now.
    auto fix = [&](Band& band) {
        for (Memo& m : band.memos) {
            // A field memo outside the data band prints the field's value once. Its field and
            // format are cleared so memoText treats it as fixed text.
            if (!m.dataField.isEmpty()) {
                QString field;
                const data::Dataset* ds = datasetOf(m.dataField, &field);
                QString text;
                if (ds && !ds->isEmpty()) {
                    const data::Field& f = ds->field(field);
                    const QVariant v = f.value();
                    text = !m.displayFormat.isEmpty() && isNumber(v)
                               ? formatNumeric(m.displayFormat, v.toDouble())
                               : f.displayText();
                }
                m.text = text;
                m.dataField.clear();
                m.displayFormat.clear();
            } else if (m.text.contains(QLatin1Char('['))) {
                // Expressions are worked out with the data band's dataset, so SUM over its fields
                // totals every row.
                m.text = evaluate(m.text, rows, m.displayFormat);
            }
        }
    };
    for (std::optional<Band>* b :
         {&report->titleBand, &report->pageHeader, &report->pageFooter, &report->summary})
        if (*b) fix(**b);
    for (DataSection& s : report->sections) {
        if (s.header) fix(*s.header);
        if (s.footer) fix(*s.footer);
        // Fixed texts in the data band are worked out once, not per row. Its field memos still
        // print per row.
        for (Memo& m : s.data.memos)
            if (m.dataField.isEmpty() && m.text.contains(QLatin1Char('[')))
                m.text = evaluate(m.text, rows, m.displayFormat);
    }
    return report;
}

PreparedReport DesignedReport::prepare() const {
    // The report is rebuilt from the current variables and datasets on every call.
    return prepareReport(build());
}

}  // namespace reportengine
