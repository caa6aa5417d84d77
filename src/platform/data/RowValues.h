#pragma once

#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace data {

// The values of one cached row in one block of memory: a type tag and eight bytes per column,
// numbers held as numbers, texts after the columns (one byte a character when every character
// fits, else two), Null as a tag. A cell becomes a QVariant only when it is read. Values of other
// types (dates, bytes, a null text) are kept as they were given and come back unchanged.
class RowValues {
public:
    RowValues() = default;
    explicit RowValues(qsizetype columns);
    explicit RowValues(const QVariantList& values);
    // The current row of a stepped statement, read without a QVariant per cell (integers as
    // qlonglong, reals as double, texts as QString, blobs as QByteArray, as the connection reads them).
    static RowValues fromStatement(sqlite3_stmt* stmt, int columns);
    RowValues(const RowValues& other);
    RowValues(RowValues&& other) noexcept : d_(other.d_) { other.d_ = nullptr; }
    RowValues& operator=(const RowValues& other);
    RowValues& operator=(RowValues&& other) noexcept;
    ~RowValues();

    qsizetype size() const;
    // Null beyond the last column.
    QVariant at(qsizetype i) const;
    QVariant operator[](qsizetype i) const { return at(i); }
    bool isNull(qsizetype i) const;
    // Numbers without a QVariant: false when the cell holds no number (then out is untouched).
    bool number(qsizetype i, double& out) const;
    // Grows the row when i is beyond the last column.
    void set(qsizetype i, const QVariant& v);
    // Grows with nulls or drops columns at the end.
    void resize(qsizetype columns);
    QVariantList toList() const;
    // Bytes the row holds in its block (for measurements).
    qsizetype byteSize() const;

private:
    enum Tag : quint8 { Null, Int64, Int32, Double, Bool, Latin1, Utf16, Other };
    struct Header {
        quint32 bytes;  // the whole block
        quint32 used;   // bytes in use; texts are appended after the columns
        quint32 count;  // columns
        quint32 reserved;
    };
    Header* header() const { return reinterpret_cast<Header*>(d_); }
    quint8* tags() const { return reinterpret_cast<quint8*>(d_ + sizeof(Header)); }
    quint64* cells() const;
    static qsizetype cellsOffset(qsizetype count) { return qsizetype(sizeof(Header)) + ((count + 7) & ~7); }
    static Tag tagOf(const QVariant& v);
    static qsizetype textBytes(const QVariant& v, Tag tag);
    void build(const QVariant* values, qsizetype count);
    void freeOthers();
    // Room for a text at the end of the block (grown when needed); returns its offset.
    quint32 reserveText(qsizetype bytes, bool twoByte);
    void store(qsizetype i, const QVariant& v);

    char* d_ = nullptr;
};

}  // namespace data
