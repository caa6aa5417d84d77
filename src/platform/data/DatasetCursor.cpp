// Cursor movement, bookmarks, locate and lookup of Dataset.
#include <QHash>

#include "platform/VariantNumbers.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetObserver.h"

namespace data {

namespace {

// Booleans compare as numbers here (true is 1).
bool isNumberVariant(const QVariant& v) {
    return v.typeId() == QMetaType::Bool || isNumberValue(v);
}

// Nulls equal only nulls. Two numbers compare as doubles, so int 5 equals double 5.0. A number
// against text compares numerically when both convert (4.5 against "4.50" is equal), except under
// PartialKey, which always falls through to text.
bool valuesEqual(const QVariant& a, const QVariant& b, LocateOptions options) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumberVariant(a) && isNumberVariant(b)) return a.toDouble() == b.toDouble();
    if (isNumberVariant(a) != isNumberVariant(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
        if (ok1 && ok2 && !(options & PartialKey)) return x == y;
    }
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString x = a.toString(), y = b.toString();
    // Under PartialKey the row value a must start with the searched value b, so "Abcd" matches
    // "ab" when CaseInsensitive is set too.
    return (options & PartialKey) ? x.startsWith(y, cs) : x.compare(y, cs) == 0;
}

// Index key of a value: numbers of any type that are equal give the same text.
QString indexKey(const QVariant& v) {
    // Every null gets the same fixed key, so a null search value finds a row whose key field is
    // null.
    if (v.isNull()) return QStringLiteral("\x01");
    // With 17 significant digits distinct doubles keep distinct texts, while int 5 and double 5.0
    // both give "5".
    if (isNumberVariant(v)) return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

}  // namespace

void Dataset::requireActive() const {
    if (!active_) throw EDatasetError(QStringLiteral("Набор данных '%1' закрыт").arg(name_));
    // Reads the waiting rows too, so callers can use view_ right after this check.
    ensureRows();
}

int Dataset::recNo() const {
    ensureRows();
    // While calculated fields are being computed or the filter hook is testing a row, the position
    // reported is that row's, not the cursor's; a row still being inserted reports -1.
    if (ctxRecord_) return ctxRecord_->pendingInsert ? -1 : ctxRow_ + 1;
    if (state_ == DatasetState::Insert) return -1;
    return cur_ + 1;
}

void Dataset::setCursor(int row, bool notifyScroll) {
    // Staying on the same row fires no scroll hooks and no observer notification.
    if (row == cur_) return;
    if (notifyScroll && beforeScroll) beforeScroll(*this);
    cur_ = row;
    notifyCurrent();
    if (notifyScroll && afterScroll) afterScroll(*this);
}

void Dataset::moveTo(int row) {
    requireActive();
    if (view_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    // Any pending edit is posted or cancelled before the cursor leaves the row.
    checkBrowseMode();
    const int last = int(view_.size()) - 1;
    const int target = std::clamp(row, 0, last);
    // The flags are set only when the request reached or passed an end: with 5 rows, moveTo(7)
    // lands on row 4 with eof true and bof false.
    bof_ = row <= 0 && target == 0;
    eof_ = row >= last && target == last;
    setCursor(target, true);
}

void Dataset::first() {
    moveTo(0);
    // first always leaves bof set; eof stays set only when there are no rows.
    bof_ = true;
    eof_ = view_.empty();
}

void Dataset::last() {
    ensureRows();  // the row count is taken before the move
    moveTo(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void Dataset::next() {
    requireActive();
    checkBrowseMode();
    // On the last row (or with no rows, cur_ being -1) next stays put and only sets eof; bof keeps
    // its value.
    if (cur_ + 1 >= int(view_.size())) {
        eof_ = true;
        return;
    }
    bof_ = eof_ = false;
    setCursor(cur_ + 1, true);
}

void Dataset::prior() {
    requireActive();
    checkBrowseMode();
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = eof_ = false;
    setCursor(cur_ - 1, true);
}

int Dataset::moveBy(int delta) {
    requireActive();
    const int from = cur_;
    // A zero step or no rows returns 0 before any pending edit is posted.
    if (delta == 0 || view_.empty()) return 0;
    checkBrowseMode();
    const int last = int(view_.size()) - 1;
    const int target = std::clamp(cur_ + delta, 0, last);
    // With 10 rows, cur_ 2 and delta -5, the target clamps to 0, bof becomes true and the result
    // is -2.
    bof_ = delta < 0 && cur_ + delta < 0;
    eof_ = delta > 0 && cur_ + delta > last;
    setCursor(target, true);
    return cur_ - from;
}

Bookmark Dataset::bookmark() const {
    Record* r = currentRecord();
    return r ? r->serial : 0;
}

Bookmark Dataset::bookmarkAt(int row) const {
    ensureRows();
    return row >= 0 && row < int(view_.size()) ? view_[size_t(row)]->serial : 0;
}

int Dataset::rowOfBookmark(Bookmark b) const {
    if (b == 0) return -1;
    // The current row is checked before scanning the view in order; the serial keeps naming the
    // same record whatever its position.
    if (Record* r = currentRecord(); r && r->serial == b) return cur_;
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i]->serial == b) return int(i);
    return -1;
}

bool Dataset::bookmarkValid(Bookmark b) const {
    return rowOfBookmark(b) >= 0;
}

void Dataset::gotoBookmark(Bookmark b) {
    const int row = rowOfBookmark(b);
    // A row that was deleted or filtered out of the view is not found.
    if (row < 0) throw EDatasetError(QStringLiteral("Запись не найдена"));
    moveTo(row);
}

int Dataset::findRow(const QString& keyFields, const QVariantList& values, LocateOptions options,
                     int fromRow) const {
    ensureRows();
    std::vector<const Field*> fs;
    for (const QString& n : keyFields.split(u';', Qt::SkipEmptyParts)) fs.push_back(&field(n.trimmed()));
    // field() raises for an unknown key field name.
    if (fs.empty() || int(fs.size()) != values.size())
        throw EDatasetError(QStringLiteral("Число ключевых полей не совпадает с числом значений"));
    for (int row = std::max(0, fromRow); row < int(view_.size()); ++row) {
        // The row under the cursor is read from the edit buffer while editing, so values not yet
        // posted take part in the search.
        Record* r = (isEditing() && row == cur_) ? const_cast<Record*>(&editRec_) : view_[size_t(row)];
        bool all = true;
        for (size_t i = 0; i < fs.size() && all; ++i)
            all = valuesEqual(readFieldOf(*fs[i], r, row), values[int(i)], options);
        if (all) return row;
    }
    return -1;
}

bool Dataset::locate(const QString& keyFields, const QVariantList& values, LocateOptions options) {
    requireActive();
    checkBrowseMode();
    const int row = findRow(keyFields, values, options);
    if (row < 0) return false;
    moveTo(row);
    return true;
}

QVariant Dataset::lookupValue(const QString& keyFields, const QVariantList& values,
                              const QString& resultField) const {
    // Unlike findRow, a closed dataset, an unknown field or a count mismatch gives null instead of
    // raising.
    if (!active_) return {};
    ensureRows();
    const Field* result = findField(resultField);
    if (!result) return {};
    QList<const Field*> fs;
    for (const QString& n : keyFields.split(u';', Qt::SkipEmptyParts)) {
        const Field* f = findField(n.trimmed());
        if (!f) return {};
        fs << f;
    }
    if (fs.isEmpty() || fs.size() != values.size()) return {};
    // Any change to the rows drops every cached index at once.
    if (lookupIndexGeneration_ != dataGeneration_) {
        lookupIndexes_.clear();
        lookupIndexGeneration_ = dataGeneration_;
    }
    // Indexes are named by the lowered key text, so "Id;Name" and "id;name" share one, while "id;
    // name" builds another.
    const QString indexName = keyFields.toLower();
    auto it = lookupIndexes_.find(indexName);
    if (it == lookupIndexes_.end()) {
        QHash<QString, Record*> index;
        index.reserve(qsizetype(view_.size()));
        for (size_t row = 0; row < view_.size(); ++row) {
            Record* r = view_[row];
            // Rows being inserted are left out, and for duplicate keys the first row in view order
            // wins, as in findRow.
            if (r->pendingInsert) continue;
            QString key;
            // Each part ends with the 0x1f character, so the keys ("a","bc") and ("ab","c") stay
            // different.
            for (const Field* f : fs) key += indexKey(readFieldOf(*f, r, int(row))) + QChar(0x1f);
            if (!index.contains(key)) index.insert(key, r);
        }
        it = lookupIndexes_.insert(indexName, index);
    }
    QString key;
    for (const QVariant& v : values) key += indexKey(v) + QChar(0x1f);
    Record* r = it->value(key, nullptr);
    // The row position is not stored in the index, so -1 is passed with the record.
    return r ? readFieldOf(*result, r, -1) : QVariant();
}

}  // namespace data
