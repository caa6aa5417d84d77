/*
 * Holds a row in one malloc'd block: a 16-byte header (total bytes, bytes used, column count), one
 * tag byte per column padded to a multiple of eight, an eight-byte cell per column, then text
 * bytes. A cell holds a number itself. A text cell holds its offset in the block in the high 32
 * bits and its length in characters in the low 32. An Other cell holds a pointer to a heap
 * QVariant that the row owns. build and fromStatement size the block before filling it; store and
 * reserveText append texts and may move the block, so only offsets are kept.
 */
#include "platform/data/RowValues.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include <QVarLengthArray>

namespace data {

namespace {

// Checks each UTF-16 unit; any unit above 0xff forces two bytes a character.
bool fitsLatin1(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() > 0xff) return false;
    return true;
}

quint64 packText(quint32 offset, quint32 length) {
    // Example: offset 48 and length 5 pack to 0x0000003000000005.
    return (quint64(offset) << 32) | length;
}

char* allocate(qsizetype bytes) {
    // The block comes from malloc so reserveText can grow it with realloc; failure is turned into
    // bad_alloc.
    char* p = static_cast<char*>(std::malloc(size_t(bytes)));
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

RowValues::Tag RowValues::tagOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::UnknownType:
            return Null;
        case QMetaType::LongLong:
            return Int64;
        case QMetaType::Int:
            return Int32;
        case QMetaType::Double:
            return Double;
        case QMetaType::Bool:
            return Bool;
        case QMetaType::QString: {
            const QString* s = static_cast<const QString*>(v.constData());
            // A null QString is kept as Other so it comes back null rather than as an empty text.
            if (s->isNull()) return Other;
            return fitsLatin1(*s) ? Latin1 : Utf16;
        }
        default:
            return Other;
    }
}

qsizetype RowValues::textBytes(const QVariant& v, Tag tag) {
    // Latin1 takes one byte per character and Utf16 two; the other tags carry no text bytes.
    if (tag == Latin1) return static_cast<const QString*>(v.constData())->size();
    if (tag == Utf16) return static_cast<const QString*>(v.constData())->size() * 2;
    return 0;
}

quint64* RowValues::cells() const {
    // Cells start after the header and the padded tags. Example: with 3 columns they start at 16 +
    // 8 = 24.
    return reinterpret_cast<quint64*>(d_ + cellsOffset(header()->count));
}

RowValues::RowValues(qsizetype columns) {
    resize(columns);
}

RowValues::RowValues(const QVariantList& values) {
    build(values.constData(), values.size());
}

void RowValues::build(const QVariant* values, qsizetype count) {
    // Exact size: header, tags, cells, each text's bytes, and one spare byte per two-byte text for
    // aligning it. Example: "abc" and 5 in two columns give 16 + 8 + 16 + 3 = 43.
    qsizetype bytes = cellsOffset(count) + count * 8;
    for (qsizetype i = 0; i < count; ++i) {
        const Tag tag = tagOf(values[i]);
        bytes += textBytes(values[i], tag) + (tag == Utf16 ? 1 : 0);  // room to align
    }
    char* d = allocate(bytes);
    d_ = d;
    Header* h = header();
    h->bytes = quint32(bytes);
    h->count = quint32(count);
    h->reserved = 0;
    h->used = quint32(cellsOffset(count) + count * 8);
    // All tags start as Null because store reads a cell's old tag to free or reuse it; with Null
    // tags the uninitialised cells are never read as old values.
    std::memset(tags(), Null, size_t(cellsOffset(count) - qsizetype(sizeof(Header))));
    for (qsizetype i = 0; i < count; ++i) store(i, values[i]);
}

RowValues RowValues::fromStatement(sqlite3_stmt* stmt, int columns) {
    // First the size: texts go in as one byte a character when every character fits.
    qsizetype bytes = cellsOffset(columns) + qsizetype(columns) * 8;
    // The first pass picks each column's kind from SQLite's column type; SQLITE_NULL falls to the
    // default and becomes Null.
    QVarLengthArray<Tag, 32> kinds(columns);
    QVarLengthArray<QString, 8> wide;  // texts that need two bytes a character
    QVarLengthArray<int, 32> wideIndex(columns);
    for (int i = 0; i < columns; ++i) {
        wideIndex[i] = -1;
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                kinds[i] = Int64;
                break;
            case SQLITE_FLOAT:
                kinds[i] = Double;
                break;
            case SQLITE_TEXT: {
                const auto* text = sqlite3_column_text(stmt, i);
                const int n = sqlite3_column_bytes(stmt, i);
                bool ascii = true;
                // UTF-8 made only of bytes below 0x80 equals its Latin-1 text, so it is copied
                // byte for byte in the second pass without decoding.
                for (int k = 0; k < n && ascii; ++k) ascii = text[k] < 0x80;
                if (ascii) {
                    kinds[i] = Latin1;
                    bytes += n;
                } else {
                    // Other texts are decoded once and kept in wide, and wideIndex maps the column
                    // to that entry, so the second pass does not decode them again.
                    QString s = QString::fromUtf8(reinterpret_cast<const char*>(text), n);
                    if (fitsLatin1(s)) {
                        kinds[i] = Latin1;
                        bytes += s.size();
                    } else {
                        kinds[i] = Utf16;
                        // The extra byte is room for aligning the two-byte text to an even offset.
                        bytes += s.size() * 2 + 1;
                    }
                    wideIndex[i] = int(wide.size());
                    wide.append(std::move(s));
                }
                break;
            }
            case SQLITE_BLOB:
                kinds[i] = Other;
                break;
            default:
                kinds[i] = Null;
        }
    }
    RowValues row;
    row.d_ = allocate(bytes);
    Header* h = row.header();
    h->bytes = quint32(bytes);
    h->count = quint32(columns);
    h->reserved = 0;
    h->used = quint32(cellsOffset(columns) + qsizetype(columns) * 8);
    std::memset(row.tags(), Null, size_t(cellsOffset(columns) - qsizetype(sizeof(Header))));
    for (int i = 0; i < columns; ++i) {
        quint64 c = 0;
        switch (kinds[i]) {
            case Int64:
                c = quint64(sqlite3_column_int64(stmt, i));
                break;
            case Double: {
                const double d = sqlite3_column_double(stmt, i);
                std::memcpy(&c, &d, sizeof d);
                break;
            }
            case Latin1:
            case Utf16: {
                if (wideIndex[i] >= 0) {
                    const QString& s = wide[wideIndex[i]];
                    const qsizetype n = kinds[i] == Utf16 ? s.size() * 2 : s.size();
                    // Reserving only moves the end mark within the exactly sized block; the write
                    // pointer is taken from the offset afterwards.
                    const quint32 offset = row.reserveText(n, kinds[i] == Utf16);
                    char* to = row.d_ + offset;
                    if (kinds[i] == Utf16)
                        std::memcpy(to, s.constData(), size_t(n));
                    else
                        for (qsizetype k = 0; k < s.size(); ++k) to[k] = char(s.at(k).unicode());
                    c = packText(offset, quint32(s.size()));
                } else {
                    const int n = sqlite3_column_bytes(stmt, i);
                    const quint32 offset = row.reserveText(n, false);
                    std::memcpy(row.d_ + offset, sqlite3_column_text(stmt, i), size_t(n));
                    c = packText(offset, quint32(n));
                }
                break;
            }
            case Other:
                // A blob becomes a QByteArray inside a QVariant owned by the row, deleted by
                // freeOthers or store.
                c = quint64(reinterpret_cast<quintptr>(new QVariant(QByteArray(
                    static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i)))));
                break;
            default:
                break;
        }
        row.cells()[i] = c;  // after any text: the block is sized exactly, but never trust a pointer
        row.tags()[i] = kinds[i];
    }
    return row;
}

RowValues::RowValues(const RowValues& other) {
    if (!other.d_) return;
    // Only the used bytes are copied, so spare room left by growth is dropped and bytes equals
    // used in the copy.
    d_ = allocate(other.header()->used);
    std::memcpy(d_, other.d_, other.header()->used);
    header()->bytes = header()->used;
    const qsizetype n = size();
    // The copied Other cells would point at the other row's QVariants; each is replaced by a copy
    // of its own so every row deletes only what it holds.
    for (qsizetype i = 0; i < n; ++i)
        if (tags()[i] == Other)
            cells()[i] = quint64(reinterpret_cast<quintptr>(
                new QVariant(*reinterpret_cast<const QVariant*>(quintptr(other.cells()[i])))));
}

RowValues& RowValues::operator=(const RowValues& other) {
    if (this != &other) {
        // The copy is made first, so if it throws this row stays as it was; the move then takes
        // the new block.
        RowValues copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowValues& RowValues::operator=(RowValues&& other) noexcept {
    if (this != &other) {
        freeOthers();
        std::free(d_);
        d_ = other.d_;
        other.d_ = nullptr;
    }
    return *this;
}

RowValues::~RowValues() {
    freeOthers();
    std::free(d_);
}

void RowValues::freeOthers() {
    if (!d_) return;
    const qsizetype n = size();
    for (qsizetype i = 0; i < n; ++i)
        if (tags()[i] == Other) {
            delete reinterpret_cast<QVariant*>(quintptr(cells()[i]));
            // The tag goes back to Null so a later freeOthers or store on this block does not
            // delete the pointer again.
            tags()[i] = Null;
        }
}

qsizetype RowValues::size() const {
    // A row without a block, such as a default or moved-from one, has no columns.
    return d_ ? qsizetype(header()->count) : 0;
}

qsizetype RowValues::byteSize() const {
    return d_ ? qsizetype(header()->bytes) : 0;
}

bool RowValues::isNull(qsizetype i) const {
    return i < 0 || i >= size() || tags()[i] == Null;
}

QVariant RowValues::at(qsizetype i) const {
    if (i < 0 || i >= size()) return {};
    const quint64 c = cells()[i];
    switch (Tag(tags()[i])) {
        case Null:
            return {};
        case Int64:
            return QVariant(qlonglong(c));
        case Int32:
            // Int32 is stored zero-extended, and its low 32 bits are read back as signed. Example:
            // −1 is held as 0x00000000FFFFFFFF and returns −1.
            return QVariant(int(qint32(quint32(c))));
        case Double: {
            double d;
            std::memcpy(&d, &c, sizeof d);
            return QVariant(d);
        }
        case Bool:
            return QVariant(c != 0);
        case Latin1:
            // The offset is in the high half of the cell and the length in characters in the low
            // half.
            return QVariant(QString::fromLatin1(d_ + (c >> 32), qsizetype(quint32(c))));
        case Utf16:
            return QVariant(QString(reinterpret_cast<const QChar*>(d_ + (c >> 32)), qsizetype(quint32(c))));
        case Other:
            // Returns a copy; the row keeps its own QVariant.
            return *reinterpret_cast<const QVariant*>(quintptr(c));
    }
    return {};
}

bool RowValues::number(qsizetype i, double& out) const {
    if (i < 0 || i >= size()) return false;
    const quint64 c = cells()[i];
    // Bool, text, Other and Null cells are not numbers.
    switch (Tag(tags()[i])) {
        case Int64:
            out = double(qint64(c));
            return true;
        case Int32:
            out = double(qint32(quint32(c)));
            return true;
        case Double:
            std::memcpy(&out, &c, sizeof out);
            return true;
        default:
            return false;
    }
}

QVariantList RowValues::toList() const {
    QVariantList out;
    const qsizetype n = size();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) out << at(i);
    return out;
}

quint32 RowValues::reserveText(qsizetype bytes, bool twoByte) {
    Header* h = header();
    // Two-byte texts start at an even offset.
    const qsizetype start = twoByte ? (qsizetype(h->used) + 1) & ~qsizetype(1) : qsizetype(h->used);
    const qsizetype need = start + bytes;
    if (need > qsizetype(h->bytes)) {
        // Grows to the larger of what is needed and one and a half times the old size. Example: 64
        // bytes needing 70 become 96; needing 120, they become 120.
        const qsizetype grown = std::max(need, qsizetype(h->bytes) + qsizetype(h->bytes) / 2);
        char* d = static_cast<char*>(std::realloc(d_, size_t(grown)));
        if (!d) throw std::bad_alloc();
        d_ = d;
        header()->bytes = quint32(grown);
    }
    header()->used = quint32(need);
    return quint32(start);
}

// Writes one cell; a text goes where the old text of the cell was when it fits there, else at the
// end of the block (the old bytes stay unused until the row is copied).
void RowValues::store(qsizetype i, const QVariant& v) {
    const Tag tag = tagOf(v);
    quint64 old = cells()[i];
    const Tag oldTag = Tag(tags()[i]);
    // An owned QVariant is deleted before its cell is overwritten, whatever the new value is.
    if (oldTag == Other) {
        delete reinterpret_cast<QVariant*>(quintptr(old));
        old = 0;
    }
    quint64 c = 0;
    switch (tag) {
        case Null:
            break;
        case Int64:
            c = quint64(v.toLongLong());
            break;
        case Int32:
            c = quint32(qint32(v.toInt()));
            break;
        case Double: {
            const double d = v.toDouble();
            std::memcpy(&c, &d, sizeof d);
            break;
        }
        case Bool:
            c = v.toBool() ? 1 : 0;
            break;
        case Latin1:
        case Utf16: {
            const QString* s = static_cast<const QString*>(v.constData());
            const qsizetype bytes = textBytes(v, tag);
            // Reuses the old text's place when its bytes (length times width) cover the new text.
            // Example: "hello" in Latin-1 holds 5 bytes, enough for "hi".
            const bool reuse = (oldTag == Latin1 || oldTag == Utf16) &&
                               qsizetype(quint32(old)) * (oldTag == Utf16 ? 2 : 1) >= bytes;
            // Reserving may move the block: the offset is taken before any pointer into it.
            const quint32 offset = reuse ? quint32(old >> 32) : reserveText(bytes, tag == Utf16);
            char* to = d_ + offset;
            if (tag == Utf16) {
                std::memcpy(to, s->constData(), size_t(bytes));
            } else {
                for (qsizetype k = 0; k < s->size(); ++k) to[k] = char(s->at(k).unicode());
            }
            // The length is stored in characters, not bytes.
            c = packText(offset, quint32(s->size()));
            break;
        }
        case Other:
            c = quint64(reinterpret_cast<quintptr>(new QVariant(v)));
            break;
    }
    cells()[i] = c;
    tags()[i] = tag;
}

void RowValues::set(qsizetype i, const QVariant& v) {
    if (i < 0) return;
    // Growing rebuilds the block, so the cell is stored only after the resize.
    if (i >= size()) resize(i + 1);
    store(i, v);
}

void RowValues::resize(qsizetype columns) {
    const qsizetype n = size();
    // Returns early only when a block exists, so resize(0) on an empty row still builds a header
    // block.
    if (columns == n && d_) return;
    if (columns < n) {
        // Dropped columns free what they own; the rest is rebuilt below.
        for (qsizetype i = columns; i < n; ++i) store(i, QVariant());
    }
    // The row is rebuilt from a list: new columns are null, texts are packed again without dead
    // bytes, and the Others of dropped columns were already freed above.
    QVariantList values = toList();
    values.resize(columns);
    // The list holds copies of the Other values, so the row's own QVariants can be freed before
    // the rebuild.
    freeOthers();
    std::free(d_);
    d_ = nullptr;
    build(values.constData(), values.size());
}

}  // namespace data
