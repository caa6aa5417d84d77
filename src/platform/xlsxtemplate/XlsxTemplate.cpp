/*
 * Fills an .xlsx template by reading every zip part into memory, resolving the shared strings, and
 * rewriting each worksheet with "<#...>" tags in text cells replaced by values from TemplateData.
 * The first row that carries a list tag is repeated once per list record, and the rows and merged
 * cells below it move down by the number of added rows. All parts, changed or not, are written
 * into a temporary zip in the target folder, which is then renamed over the target. SheetFiller
 * holds per-sheet state (rows_, listRow_, delta_), so fillTemplate makes a new one for each sheet,
 * and writeMerges only shifts merges that come after sheetData in the sheet XML. readFirstSheet is
 * a lenient reader that returns the texts, numeric flags and merges of sheet1, or nothing when the
 * file cannot be read.
 */
#include "platform/xlsxtemplate/XlsxTemplate.h"

#include <zip.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/data/Dataset.h"

namespace xlsxtemplate {

namespace {

// A part larger than this is no template of ours (and reading it whole would fill the memory).
constexpr qint64 kMaxPartSize = qint64(64) * 1024 * 1024;

// One zip entry: its name inside the archive and its whole uncompressed content.
struct Part {
    QString name;
    QByteArray bytes;
};

// Always throws ETemplateError naming the path and the reason; [[noreturn]] lets callers use it
// like a throw statement.
[[noreturn]] void damaged(const QString& path, const QString& why) {
    throw ETemplateError(
        QStringLiteral("Шаблон «%1» поврежден или не является книгой Excel (.xlsx): %2").arg(path, why));
}

// Reads every part of a zip package whole.
std::vector<Part> readZip(const QString& path, bool& ok) {
    // ok stays false on every early return, so callers can tell a failure from a valid archive
    // with no entries (count 0 returns ok true and no parts).
    ok = false;
    std::vector<Part> parts;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) return parts;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry must report its size and stay within kMaxPartSize before a buffer of that size
        // is allocated; otherwise the whole package is rejected.
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            qint64(st.size) > kMaxPartSize) {
            // zip_discard closes the read-only archive without writing anything back.
            zip_discard(z);
            return {};
        }
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            zip_discard(z);
            return {};
        }
        // The buffer is left uninitialized because zip_fread must fill it exactly; a short read
        // rejects the package below.
        Part p{QString::fromUtf8(st.name), QByteArray(qsizetype(st.size), Qt::Uninitialized)};
        // Empty entries skip the read, and n = 0 then matches their size.
        const zip_int64_t n = st.size ? zip_fread(f, p.bytes.data(), st.size) : 0;
        zip_fclose(f);
        if (n != zip_int64_t(st.size)) {
            zip_discard(z);
            return {};
        }
        parts.push_back(std::move(p));
    }
    zip_discard(z);
    ok = true;
    return parts;
}

// A missing file and an unreadable archive give different messages; every other failure of readZip
// is reported as damage.
std::vector<Part> readPackage(const QString& path) {
    if (!QFileInfo::exists(path)) throw ETemplateError(QStringLiteral("Не найден шаблон «%1»").arg(path));
    bool ok = false;
    std::vector<Part> parts = readZip(path, ok);
    if (!ok) damaged(path, QStringLiteral("файл не читается как архив"));
    return parts;
}

// "AB12" → column 28 (1-based), row 12; false when it is no cell reference.
bool splitRef(QStringView ref, QString& column, int& row) {
    // Letters, then digits: for "AB12", i = 2, row = 12, and column receives the letters "AB" as
    // written. "A" (no digits), "12" (no letters), "A0" (row 0) and "A1B" (toInt fails) all return
    // false.
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) ++i;
    if (i == 0 || i == ref.size()) return false;
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    column = ref.left(i).toString();
    return ok && row > 0;
}

// Only rows at or after fromRow move: shiftRef("C7", 5, 3) gives "C10", "C4" stays, and anything
// splitRef rejects is returned unchanged.
QString shiftRef(const QString& ref, int fromRow, int delta) {
    QString col;
    int row = 0;
    if (!splitRef(ref, col, row)) return ref;
    return row >= fromRow ? col + QString::number(row + delta) : ref;
}

// XML 1.0 cannot carry control characters below 0x20 other than tab, LF and CR, so each one
// becomes a space before it is written.
QString cleanXmlText(QString s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') s[i] = QLatin1Char(' ');
    }
    return s;
}

// Only numeric meta types with a finite value count. NaN, infinity and numeric strings are not
// numbers here, so callers write them as text.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return std::isfinite(v.toDouble());
        default:
            return false;
    }
}

// Null or invalid values give an empty text. Dates and date-times both print as dd.MM.yyyy, so the
// time is dropped. Numbers keep up to 15 significant digits and use a comma: 1234.5 becomes
// "1234,5".
QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    if (isNumber(v))
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

// The position of each string in the result equals the shared string index that cells store in
// <v>. Rich text runs are joined by collecting every <t> inside <si>, because readNext walks into
// nested <r> elements.
QStringList readSharedStrings(const QByteArray& xml, const QString& path) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    int depth = 0;  // inside <si>
    while (!r.atEnd()) {
        r.readNext();
        // depth marks that the reader is inside an <si>, so <t> and <rPh> elements elsewhere are
        // ignored.
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            current.clear();
            depth = 1;
        } else if (r.isStartElement() && depth && r.name() == QLatin1String("rPh")) {
            r.skipCurrentElement();  // phonetic hints are not part of the text
        } else if (r.isStartElement() && depth && r.name() == QLatin1String("t")) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            out << current;
            depth = 0;
        }
    }
    // A malformed XML list aborts the whole template as damaged.
    if (r.hasError()) damaged(path, QStringLiteral("список строк: %1").arg(r.errorString()));
    return out;
}

// One cell as read: its attributes and what it holds.
struct Cell {
    QXmlStreamAttributes attrs;
    QString ref;
    // The cell's "t" attribute: "s" means a shared string index in value, "str" a formula string
    // result, and empty means a number.
    QString type;
    QString value;  // <v>
    QString formula;
    QXmlStreamAttributes formulaAttrs;
    bool hasFormula = false;
    bool hasValue = false;
    bool inlineText = false;
    // Filled from the shared strings, from a "str" value, or from the inline <is> runs.
    QString text;  // the cell's text when it is a text
};

struct Row {
    QXmlStreamAttributes attrs;
    // Taken from the "r" attribute, or derived from the previous row when that attribute is
    // missing.
    int number = 0;
    std::vector<Cell> cells;
};

// Rewrites one worksheet. fill reads the rows into rows_ and writes them out, expanded; the list
// row found there sets listRow_ and delta_, which writeMerges later reads.
class SheetFiller {
public:
    SheetFiller(const QStringList& strings, const TemplateData& data, QString path)
        : strings_(strings), data_(data), path_(std::move(path)) {
        // Tag names are lowercased here and in tagValue, so tags match regardless of case.
        for (auto it = data.tags.begin(); it != data.tags.end(); ++it)
            tags_.insert(it.key().toLower(), it.value());
        // fields_ maps each lowercased list field name to its column index in data.list; with no
        // list it stays empty.
        if (data.list)
            for (const QString& f : data.list->fieldNames()) fields_.insert(f.toLower(), int(fields_.size()));
        // For a listName of "Journal" this is "journal.", the prefix that marks list tags after
        // lowercasing.
        listPrefix_ = data.listName.toLower() + QLatin1Char('.');
    }

    QByteArray fill(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        QByteArray out;
        QXmlStreamWriter w(&out);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartDocument()) {
                // The filled sheet is declared standalone; reader tokens other than those handled
                // below (comments, processing instructions) are not copied.
                w.writeStartDocument(QStringLiteral("1.0"), true);
            } else if (r.isStartElement() && r.name() == QLatin1String("sheetData")) {
                copyStart(r, w);
                // readRows consumes everything up to </sheetData>, so the writer closes that
                // element itself on the next line.
                readRows(r);
                writeRows(w);
                w.writeEndElement();
            } else if (r.isStartElement() && r.name() == QLatin1String("dimension")) {
                r.skipCurrentElement();  // optional; the filled sheet is larger than the template
            } else if (r.isStartElement() && r.name() == QLatin1String("mergeCell")) {
                // mergeCell is rewritten from its "ref" alone; its own end tag is consumed there
                // and never reaches the generic end-element branch.
                writeMerges(r, w);
            } else if (r.isStartElement()) {
                copyStart(r, w);
            } else if (r.isEndElement()) {
                w.writeEndElement();
            } else if (r.isCharacters()) {
                w.writeCharacters(r.text().toString());
            }
        }
        if (r.hasError()) damaged(path_, QStringLiteral("лист: %1").arg(r.errorString()));
        w.writeEndDocument();
        return out;
    }

private:
    // The writer is given no namespace setup, so declarations are copied as plain xmlns attributes
    // and names keep the prefixes they had in the source.
    static void copyStart(QXmlStreamReader& r, QXmlStreamWriter& w) {
        w.writeStartElement(r.qualifiedName().toString());
        for (const QXmlStreamNamespaceDeclaration& ns : r.namespaceDeclarations())
            w.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                   : QStringLiteral("xmlns:") + ns.prefix().toString(),
                             ns.namespaceUri().toString());
        for (const QXmlStreamAttribute& a : r.attributes())
            w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
    }

    void readRows(QXmlStreamReader& r) {
        while (r.readNextStartElement()) {
            if (r.name() != QLatin1String("row")) {
                r.skipCurrentElement();
                continue;
            }
            Row row;
            row.attrs = r.attributes();
            row.number = r.attributes().value(QLatin1String("r")).toInt();
            // A row without a valid "r" follows the previous row: after row 7 it becomes 8, and a
            // first row becomes 1.
            if (row.number <= 0) row.number = rows_.empty() ? 1 : rows_.back().number + 1;
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("c")) {
                    r.skipCurrentElement();
                    continue;
                }
                row.cells.push_back(readCell(r));
            }
            rows_.push_back(std::move(row));
        }
        if (r.hasError()) damaged(path_, QStringLiteral("лист: %1").arg(r.errorString()));
    }

    // Reads the <c> element to its end tag, keeping the value, the formula with its attributes,
    // and the inline text.
    Cell readCell(QXmlStreamReader& r) {
        Cell c;
        c.attrs = r.attributes();
        c.ref = c.attrs.value(QLatin1String("r")).toString();
        c.type = c.attrs.value(QLatin1String("t")).toString();
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("v")) {
                c.value = r.readElementText();
                c.hasValue = true;
            } else if (r.name() == QLatin1String("f")) {
                c.formulaAttrs = r.attributes();
                c.formula = r.readElementText();
                c.hasFormula = true;
            } else if (r.name() == QLatin1String("is")) {
                c.inlineText = true;
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("t")) {
                        c.text += r.readElementText();
                    } else if (r.name() == QLatin1String("r")) {
                        while (r.readNextStartElement())
                            if (r.name() == QLatin1String("t"))
                                c.text += r.readElementText();
                            else
                                r.skipCurrentElement();
                    } else {
                        r.skipCurrentElement();
                    }
                }
            } else {
                r.skipCurrentElement();
            }
        }
        if (c.type == QLatin1String("s") && c.hasValue) {
            bool ok = false;
            const int i = c.value.toInt(&ok);
            // A shared string index outside the list means the package is inconsistent, so the
            // template is rejected.
            if (!ok || i < 0 || i >= strings_.size())
                damaged(path_, QStringLiteral("ячейка %1 ссылается на нет строки").arg(c.ref));
            c.text = strings_[i];
        } else if (c.type == QLatin1String("str") && c.hasValue) {
            c.text = c.value;
        }
        return c;
    }

    // Matches "<#" + listName + "." without regard to case. A row that holds only
    // "<#SUM(JOURNAL.x)>" has no such text and is not a list row.
    bool hasListTag(const Row& row) const {
        for (const Cell& c : row.cells)
            if (c.text.contains(QLatin1String("<#") + data_.listName + QLatin1Char('.'), Qt::CaseInsensitive))
                return true;
        return false;
    }

    // The value of a tag: a list field (for the list row), a tag value, or nothing.
    // "<#SUM(JOURNAL.onsum)>" is the sum of the field over the list; "<#JOURNAL.RecNo>" the row's
    // running number when the list has no such field.
    QVariant tagValue(const QString& tag, int listRow) const {
        const QString key = tag.trimmed().toLower();
        if (key.startsWith(QLatin1String("sum(")) && key.endsWith(QLatin1Char(')'))) {
            // "sum(journal.onsum)" gives "journal.onsum": mid(4, size - 5) drops "sum(" and ")".
            const QString inner = key.mid(4, key.size() - 5).trimmed();
            const auto it = inner.startsWith(listPrefix_) ? fields_.constFind(inner.mid(listPrefix_.size()))
                                                          : fields_.constEnd();
            if (!data_.list || it == fields_.constEnd()) return QVariant();
            double total = 0;
            for (int row = 0; row < data_.list->recordCount(); ++row)
                total += data_.list->valueAt(row, it.value()).toDouble();
            // Rounds to two decimals: a total of 3.14159 gives 3.14.
            return std::round(total * 100) / 100;
        }
        if (key.startsWith(listPrefix_)) {
            // Outside the list row (listRow is -1), list fields give nothing.
            if (!data_.list || listRow < 0) return QVariant();
            const QString field = key.mid(listPrefix_.size());
            const auto it = fields_.constFind(field);
            if (it == fields_.constEnd())
                return field == QLatin1String("recno") ? QVariant(listRow + 1) : QVariant();
            return data_.list->valueAt(listRow, it.value());
        }
        // An unknown tag gives an invalid QVariant, which valueText turns into an empty text.
        return tags_.value(key);
    }

    // The cell's text with every tag replaced; single: the value when the text is one tag alone.
    QString replaceTags(const QString& text, int listRow, QVariant* single) const {
        // A tag is "<#" followed by any text without angle brackets and ending at ">".
        static const QRegularExpression tagRe(QStringLiteral("<#([^<>]*)>"));
        const QRegularExpressionMatch whole = tagRe.match(text);
        // A cell that is exactly one tag keeps the raw value in single, so writeCell can store a
        // number. "<#price>" with 12.5 sets single to 12.5, while "Total: <#price>" returns
        // "Total: 12,5" and leaves single invalid.
        if (whole.hasMatch() && whole.capturedStart() == 0 && whole.capturedLength() == text.size()) {
            const QVariant v = tagValue(whole.captured(1), listRow);
            if (single) *single = v;
            return valueText(v);
        }
        QString out;
        qsizetype pos = 0;
        for (auto it = tagRe.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(pos, m.capturedStart() - pos);
            out += valueText(tagValue(m.captured(1), listRow));
            pos = m.capturedEnd();
        }
        return out + text.mid(pos);
    }

    void writeCell(QXmlStreamWriter& w, const Cell& c, int rowNumber, int listRow) const {
        QString col;
        int dummy = 0;
        // Only the row part of the reference changes: "B5" written for output row 7 becomes "B7".
        const bool hasRef = splitRef(c.ref, col, dummy);
        w.writeStartElement(QStringLiteral("c"));
        for (const QXmlStreamAttribute& a : c.attrs) {
            const QString n = a.qualifiedName().toString();
            // "t" is dropped here and written again below, because a tagged cell may change its
            // type.
            if (n == QLatin1String("t")) continue;
            if (n == QLatin1String("r") && hasRef) {
                w.writeAttribute(n, col + QString::number(rowNumber));
                continue;
            }
            w.writeAttribute(n, a.value().toString());
        }
        const bool isText = c.type == QLatin1String("s") || c.type == QLatin1String("str") || c.inlineText;
        // In a tagged text cell, a numeric single tag becomes a plain <v> (no type, so numeric,
        // with a '.' decimal), and other text becomes an inline string. An empty result leaves the
        // cell with its attributes and no value, and any formula of the cell is not written.
        if (isText && c.text.contains(QLatin1String("<#"))) {
            QVariant single;
            const QString text = replaceTags(c.text, listRow, &single);
            if (isNumber(single)) {
                w.writeTextElement(QStringLiteral("v"), QString::number(single.toDouble(), 'g', 15));
            } else if (!text.isEmpty()) {
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                w.writeStartElement(QStringLiteral("is"));
                w.writeStartElement(QStringLiteral("t"));
                w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                w.writeCharacters(cleanXmlText(text));
                w.writeEndElement();
                w.writeEndElement();
            }
            w.writeEndElement();
            return;
        }
        // Untagged cells are copied as read; their shared string indexes stay valid because the
        // sharedStrings part is written back unchanged.
        if (!c.type.isEmpty()) w.writeAttribute(QStringLiteral("t"), c.type);
        if (c.hasFormula) {
            w.writeStartElement(QStringLiteral("f"));
            for (const QXmlStreamAttribute& a : c.formulaAttrs)
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            w.writeCharacters(c.formula);
            w.writeEndElement();
        }
        if (c.inlineText) {
            w.writeStartElement(QStringLiteral("is"));
            w.writeStartElement(QStringLiteral("t"));
            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            w.writeCharacters(c.text);
            w.writeEndElement();
            w.writeEndElement();
        }
        if (c.hasValue) w.writeTextElement(QStringLiteral("v"), c.value);
        w.writeEndElement();
    }

    void writeRow(QXmlStreamWriter& w, const Row& row, int number, int listRow) const {
        w.writeStartElement(QStringLiteral("row"));
        for (const QXmlStreamAttribute& a : row.attrs) {
            const QString n = a.qualifiedName().toString();
            // The row number is replaced by the output number; "spans" is dropped because the
            // filled row's cells are written at new positions.
            if (n == QLatin1String("r"))
                w.writeAttribute(n, QString::number(number));
            else if (n != QLatin1String("spans"))
                w.writeAttribute(n, a.value().toString());
        }
        for (const Cell& c : row.cells) writeCell(w, c, number, listRow);
        w.writeEndElement();
    }

    void writeRows(QXmlStreamWriter& w) {
        const int count = data_.list ? data_.list->recordCount() : 0;
        for (const Row& row : rows_) {
            // Rows after the list row move by delta_. With the list row at 5 and 3 records, delta_
            // is 2, so template row 6 is written as 8.
            const int number = row.number + (listRow_ > 0 && row.number > listRow_ ? delta_ : 0);
            // Only the first row with a list tag is repeated; a later one is written once with
            // listRow -1, so its list tags come out empty.
            if (listRow_ == 0 && hasListTag(row)) {
                listRow_ = row.number;
                // With no records delta_ is -1: the list row is not written at all, and row 6
                // becomes 5.
                delta_ = count - 1;
                for (int i = 0; i < count; ++i) writeRow(w, row, row.number + i, i);
                continue;
            }
            writeRow(w, row, number, -1);
        }
    }

    // Merged cells below the list row move down with it; those of the list row repeat per row.
    void writeMerges(QXmlStreamReader& r, QXmlStreamWriter& w) {
        const QString ref = r.attributes().value(QLatin1String("ref")).toString();
        r.skipCurrentElement();
        const QStringList ends = ref.split(QLatin1Char(':'));
        auto write = [&](const QString& value) {
            w.writeStartElement(QStringLiteral("mergeCell"));
            w.writeAttribute(QStringLiteral("ref"), value);
            w.writeEndElement();
        };
        QString col;
        int row = 0;
        // Merges are copied unchanged when no list row was found or when the reference is not a
        // pair of cell references.
        if (listRow_ <= 0 || ends.size() != 2 || !splitRef(ends[0], col, row)) {
            write(ref);
            return;
        }
        // A merge starting in the list row repeats for each record: "B5:D5" with 3 records gives
        // B5:D5, B6:D6 and B7:D7; with no records it disappears.
        if (row == listRow_) {
            QString col2;
            int row2 = 0;
            splitRef(ends[1], col2, row2);
            const int count = data_.list ? data_.list->recordCount() : 0;
            for (int i = 0; i < count; ++i)
                write(col + QString::number(row + i) + QLatin1Char(':') + col2 + QString::number(row2 + i));
            return;
        }
        // Both ends shift when they lie below the list row, so merges above it stay as they are.
        write(shiftRef(ends[0], listRow_ + 1, delta_) + QLatin1Char(':') +
              shiftRef(ends[1], listRow_ + 1, delta_));
    }

    // strings_ and data_ are references held by the filler; the caller's objects must outlive it.
    const QStringList& strings_;
    const TemplateData& data_;
    QString path_;
    QHash<QString, QVariant> tags_;
    QHash<QString, int> fields_;
    QString listPrefix_;
    std::vector<Row> rows_;
    // 0 means no list row has been found yet; rows are numbered from 1.
    int listRow_ = 0;
    int delta_ = 0;
};

void writePackage(const std::vector<Part>& parts, const QString& outPath) {
    const QFileInfo target(outPath);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw ETemplateError(QStringLiteral("Папка «%1» не найдена").arg(QDir::toNativeSeparators(folder)));
    if (target.isDir())
        throw ETemplateError(
            QStringLiteral("«%1» — это папка, а не файл").arg(QDir::toNativeSeparators(outPath)));
    // The temporary file sits in the target folder so the final rename stays on one file system;
    // QTemporaryFile replaces the XXXXXX.
    QTemporaryFile temp(
        QDir(folder).filePath(QStringLiteral(".%1-XXXXXX.tmp").arg(target.completeBaseName())));
    if (!temp.open())
        throw ETemplateError(
            QStringLiteral("Нет права записи в папку «%1»").arg(QDir::toNativeSeparators(folder)));
    // Only the name is needed: libzip reopens the path and truncates it. The QTemporaryFile object
    // keeps auto-removal, so the file is deleted if a throw leaves this function before the
    // rename.
    temp.close();
    const QString tempPath = temp.fileName();
    {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        bool ok = z != nullptr;
        for (size_t i = 0; ok && i < parts.size(); ++i) {
            // The buffers belong to `parts`, which outlives zip_close.
            zip_source_t* src =
                zip_source_buffer(z, parts[i].bytes.constData(), zip_uint64_t(parts[i].bytes.size()), 0);
            ok = src && zip_file_add(z, parts[i].name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0;
            // A source that was not added still belongs to the caller and must be freed here; an
            // added one belongs to the archive.
            if (!ok && src) zip_source_free(src);
        }
        if (z) {
            if (ok) {
                // zip_close writes the archive; when it fails, zip_discard releases the handle
                // without writing.
                ok = zip_close(z) == 0;
                if (!ok) zip_discard(z);
            } else {
                zip_discard(z);
            }
        }
        if (!ok) {
            // The partial temporary file is removed before reporting the failure.
            QFile::remove(tempPath);
            throw ETemplateError(
                QStringLiteral("Не удалось записать файл «%1»").arg(QDir::toNativeSeparators(outPath)));
        }
    }
    // rename() replaces the target in one step: a reader sees the old file or the whole new one.
    if (std::rename(QFile::encodeName(tempPath).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ETemplateError(
            QStringLiteral("Не удалось записать файл «%1»").arg(QDir::toNativeSeparators(outPath)));
    // The temporary name no longer exists after the rename, so nothing is left for the object to
    // delete.
    temp.setAutoRemove(false);
    // QTemporaryFile creates a file readable only by its owner, so the result is opened to group
    // and other readers.
    QFile::setPermissions(target.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

}  // namespace

// Shared strings are read before any sheet because the sheets resolve their indexes against them.
// Sheets are filled in place inside parts, and then every part is written to outPath.
void fillTemplate(const QString& templatePath, const QString& outPath, const TemplateData& data) {
    std::vector<Part> parts = readPackage(templatePath);
    QStringList strings;
    bool workbook = false;
    for (const Part& p : parts) {
        if (p.name == QLatin1String("xl/sharedStrings.xml"))
            strings = readSharedStrings(p.bytes, templatePath);
        if (p.name == QLatin1String("xl/workbook.xml")) workbook = true;
    }
    if (!workbook) damaged(templatePath, QStringLiteral("нет книги xl/workbook.xml"));
    static const QRegularExpression sheetRe(QStringLiteral("^xl/worksheets/sheet(\\d+)\\.xml$"));
    int sheets = 0;
    for (Part& p : parts) {
        const QRegularExpressionMatch m = sheetRe.match(p.name);
        // Only parts named like xl/worksheets/sheetN.xml with N up to kMaxSheets are filled; other
        // sheets pass through unchanged.
        if (!m.hasMatch() || m.captured(1).toInt() > kMaxSheets) continue;
        SheetFiller filler(strings, data, templatePath);
        p.bytes = filler.fill(p.bytes);
        ++sheets;
    }
    if (sheets == 0) damaged(templatePath, QStringLiteral("в книге нет листов"));
    writePackage(parts, outPath);
}

// On an unreadable zip or a damaged string list this returns empty results instead of throwing; a
// parse error in the sheet ends the loop and keeps what was read so far.
SheetCells readFirstSheet(const QString& path) {
    SheetCells out;
    bool ok = false;
    const std::vector<Part> parts = readZip(path, ok);
    if (!ok) return out;
    auto part = [&](const QString& name) {
        for (const Part& p : parts)
            if (p.name == name) return p.bytes;
        return QByteArray();
    };
    QStringList strings;
    const QByteArray shared = part(QStringLiteral("xl/sharedStrings.xml"));
    if (!shared.isEmpty()) {
        try {
            strings = readSharedStrings(shared, path);
        } catch (const ETemplateError&) {
            return out;
        }
    }
    QXmlStreamReader r(part(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type, text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QLatin1String("r")).toString();
            type = r.attributes().value(QLatin1String("t")).toString();
            text.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            // A shared string index outside the list gives an empty text through
            // QStringList::value.
            text = type == QLatin1String("s") ? strings.value(v.toInt()) : v;
            // A cell counts as numeric when its type is empty or "n".
            out.numeric[ref] = type.isEmpty() || type == QLatin1String("n");
        } else if (r.isStartElement() && r.name() == QLatin1String("t")) {
            // Inline text runs are joined into the cell's text.
            text += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            // Cells whose text ends up empty are left out of cells.
            if (!text.isEmpty()) out.cells[ref] = text;
        } else if (r.isStartElement() && r.name() == QLatin1String("mergeCell")) {
            out.merges << r.attributes().value(QLatin1String("ref")).toString();
        }
    }
    return out;
}

}  // namespace xlsxtemplate
