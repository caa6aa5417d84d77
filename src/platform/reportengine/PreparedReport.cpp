/*
 * Turns the pages of a PreparedReport, which hold only band placements, into the texts and lines
 * they print. content walks a page's placed bands in order, and addBandContent reads each memo's
 * text through memoText, sets the memo's box to the band's printed height and breaks the text into
 * lines. mergeLines then joins the rules that continue one another. bandHeight and bandTexts use
 * the same memoText per row, so a band is measured with the same text it prints. Field indices are
 * kept in a per-thread cache keyed by dataset and memo addresses.
 */
#include "platform/reportengine/PreparedReport.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "platform/VariantNumbers.h"
#include "platform/data/Dataset.h"
#include "platform/reportengine/ReportText.h"

namespace reportengine {

namespace {

// A coordinate on the band's designed bottom follows the bottom when the band grows.
double follow(double y, double designHeight, double height) {
    // Within 0.01 of the designed height counts as the bottom. For example, with a band designed
    // 20 high and printed 35 high, y = 20 becomes 35 and y = 10 stays 10.
    return std::abs(y - designHeight) < 0.01 ? height : y;
}

// Lines a memo prints, limited to what its box holds (at least one).
QStringList memoLines(const Memo& memo, const QString& text, double boxHeight) {
    QStringList lines = ReportText::wrap(text, memo.style, memo.rect.width());
    const double lh = ReportText::lineHeight(memo.style);
    // The 0.05 lets a box that holds 2.97 lines after its top and bottom gaps count as three
    // lines. A box too low for even one line still keeps one.
    const int fit = std::max(1, int(std::floor((boxHeight - 2 * kMemoGapY) / lh + 0.05)));
    if (lines.size() > fit) lines = lines.mid(0, fit);
    return lines;
}

// The index of the field a memo prints (-1: none). Finding a field by name scans every field of the dataset,
// which a list of a hundred thousand rows would repeat for every memo of every row: the index found is kept
// and only checked (an exact name comparison) on later rows.
int memoFieldIndex(const Memo& memo, const data::Dataset& dataset) {
    // Per thread, so no locking is needed. Keyed by addresses, so an entry is reused only for the
    // same dataset and memo objects.
    thread_local QHash<QPair<const data::Dataset*, const Memo*>, int> found;
    const auto key = qMakePair(&dataset, &memo);
    const auto it = found.constFind(key);
    // A cached index is checked against the field count and the field's name, ignoring case. A
    // stale entry falls through to a fresh findField.
    if (it != found.constEnd() && *it < dataset.fieldCount() &&
        dataset.field(*it).name().compare(memo.dataField, Qt::CaseInsensitive) == 0)
        return *it;
    const data::Field* f = dataset.findField(memo.dataField);
    // A missing field is not cached, so every call for it scans again.
    if (!f) return -1;
    // The whole cache is dropped once it passes 4096 entries, which bounds its size.
    if (found.size() > 4096) found.clear();
    const int index = f->index();
    found.insert(key, index);
    return index;
}

}  // namespace

// `page` is 1-based. A memo without a data field prints its fixed text, and any other memo prints
// its field's value for `row`.
QString memoText(const Memo& memo, const data::Dataset* dataset, int row, int page, int pageCount) {
    if (memo.dataField.isEmpty()) {
        QString t = memo.text;
        // The replacements only run when the text holds a '[' at all.
        if (t.contains(QLatin1Char('['))) {
            t.replace(QStringLiteral("[PAGE#]"), QString::number(page));
            t.replace(QStringLiteral("[TOTALPAGES#]"), QString::number(pageCount));
            // The line number is 1-based (row 0 prints 1). It is only filled in with a dataset and
            // a row, otherwise the token stays.
            if (dataset && row >= 0) t.replace(QStringLiteral("[LINE#]"), QString::number(row + 1));
        }
        return t;
    }
    // A field memo prints nothing without a dataset or for a row outside 0..recordCount-1.
    if (!dataset || row < 0 || row >= dataset->recordCount()) return QString();
    const int index = memoFieldIndex(memo, *dataset);
    if (index < 0) return QString();
    if (!memo.displayFormat.isEmpty()) {
        const QVariant v = dataset->valueAt(row, index);
        // The display format is only used for number values. Any other value prints its display
        // text.
        if (isNumberValue(v)) return formatNumber(memo.displayFormat, v.toDouble());
    }
    return dataset->displayTextAt(row, index);
}

QStringList bandTexts(const Band& band, const data::Dataset* dataset, int row) {
    QStringList out;
    // Uses the default page 1 of 1, so page tokens read as if on a single page.
    for (const Memo& m : band.memos) out << memoText(m, dataset, row);
    return out;
}

// Only word-wrapped memos with non-empty text can raise the height, and a band that does not
// stretch keeps its designed height.
double bandHeight(const Band& band, const data::Dataset* dataset, int row) {
    double h = band.height;
    if (!band.stretch) return h;
    for (const Memo& m : band.memos) {
        if (!m.style.wordWrap) continue;
        const QString text = memoText(m, dataset, row);
        if (text.isEmpty()) continue;
        const int lines = ReportText::wrap(text, m.style, m.rect.width()).size();
        // The memo's top, plus its wrapped lines, plus its gaps, plus the space the design leaves
        // below it. For example, with a band 30 high, a memo from 5 to 25 and 4 lines of 10: 5 +
        // 40 + 2·gap + 5.
        const double need = m.rect.top() + lines * ReportText::lineHeight(m.style) + 2 * kMemoGapY +
                            std::max(0.0, band.height - m.rect.bottom());
        h = std::max(h, need);
    }
    return h;
}

void addBandContent(const PlacedBand& placed, int page, int pageCount, PageContent& out) {
    const Band& band = *placed.band;
    const QPointF origin = placed.rect.topLeft();
    const double h = placed.rect.height();
    // Auto-width memos are laid out left to right in the band's order, each starting no further
    // left than the previous one's right edge.
    double autoRight = -1;  // right edge of the last memo sized to its content
    for (const Memo& m : band.memos) {
        const QString text = memoText(m, placed.dataset, placed.row, page, pageCount);
        QRectF r = m.rect;
        // Only the bottom follows a grown band: a memo designed down to the band's bottom
        // stretches with it.
        r.setBottom(follow(r.bottom(), band.height, h));
        if (m.autoWidth) {
            double widest = 0;
            for (const QString& l : text.split(QLatin1Char('\n')))
                widest = std::max(widest, ReportText::textWidth(m.style, l));
            r.moveLeft(std::max(r.left(), autoRight));
            // The widest of the text's own lines, rounded up, plus the horizontal gaps on both
            // sides.
            r.setWidth(std::ceil(widest) + 2 * kMemoGapX);
            autoRight = r.right();
        }
        PlacedText t;
        t.rect = r.translated(origin);
        t.style = m.style;
        t.frame = m.frame;
        t.frameWidth = m.frameWidth;
        if (m.autoWidth) {
            // Auto-width text keeps its own line breaks and is never wrapped.
            t.lines = text.split(QLatin1Char('\n'));
            t.style.wordWrap = false;
        } else {
            // The box height here is the stretched one, so a grown band prints the extra lines.
            t.lines = memoLines(m, text, r.height());
        }
        out.texts.push_back(std::move(t));
    }
    for (const Line& l : band.lines) {
        const QLineF line(l.line.x1(), follow(l.line.y1(), band.height, h), l.line.x2(),
                          follow(l.line.y2(), band.height, h));
        out.lines.push_back(PlacedLine{line.translated(origin), l.width});
    }
}

// Only lines that are exactly vertical or horizontal are merged. Diagonal lines and single points
// are kept as they are.
void mergeLines(std::vector<PlacedLine>& lines) {
    // The column rules of consecutive rows become one line each: fewer strokes to paint, and no
    // seams where the rows meet.
    const auto vertical = [](const PlacedLine& l) { return std::abs(l.line.x1() - l.line.x2()) < 0.01; };
    const auto horizontal = [](const PlacedLine& l) { return std::abs(l.line.y1() - l.line.y2()) < 0.01; };
    std::vector<PlacedLine> out, vert, horz;
    for (PlacedLine l : lines) {
        if (vertical(l) && !horizontal(l)) {
            // Points are ordered so y1 ≤ y2, or x1 ≤ x2 for horizontal lines, which is what the
            // merge's from/to rely on.
            if (l.line.y1() > l.line.y2()) l.line = QLineF(l.line.p2(), l.line.p1());
            vert.push_back(l);
        } else if (horizontal(l) && !vertical(l)) {
            if (l.line.x1() > l.line.x2()) l.line = QLineF(l.line.p2(), l.line.p1());
            horz.push_back(l);
        } else {
            out.push_back(l);
        }
    }
    const auto join = [&out](std::vector<PlacedLine>& list, auto across, auto from, auto to, auto make) {
        std::stable_sort(list.begin(), list.end(), [&](const PlacedLine& a, const PlacedLine& b) {
            // Lines are grouped by their cross position (within 0.01), then by width, then ordered
            // by where they start.
            if (std::abs(across(a) - across(b)) >= 0.01) return across(a) < across(b);
            if (a.width != b.width) return a.width < b.width;
            return from(a) < from(b);
        });
        for (size_t i = 0; i < list.size();) {
            PlacedLine cur = list[i];
            double end = to(cur);
            size_t j = i + 1;
            // The next line joins while it sits on the same cross position with the same width and
            // starts no later than the current end plus 0.01. For example, x = 100 from 0 to 20
            // and from 20 to 40 becomes one line from 0 to 40.
            while (j < list.size() && std::abs(across(list[j]) - across(cur)) < 0.01 &&
                   list[j].width == cur.width && from(list[j]) <= end + 0.01) {
                end = std::max(end, to(list[j]));
                ++j;
            }
            // The merged line keeps the first line's start and takes the furthest end reached.
            out.push_back(make(cur, end));
            i = j;
        }
    };
    join(
        vert, [](const PlacedLine& l) { return l.line.x1(); },
        [](const PlacedLine& l) { return l.line.y1(); }, [](const PlacedLine& l) { return l.line.y2(); },
        [](PlacedLine l, double end) {
            l.line.setP2(QPointF(l.line.x1(), end));
            return l;
        });
    join(
        horz, [](const PlacedLine& l) { return l.line.y1(); },
        [](const PlacedLine& l) { return l.line.x1(); }, [](const PlacedLine& l) { return l.line.x2(); },
        [](PlacedLine l, double end) {
            l.line.setP2(QPointF(end, l.line.y1()));
            return l;
        });
    // Lines that were not merged come first, then the merged vertical lines, then the horizontal
    // ones.
    lines = std::move(out);
}

PageContent PreparedReport::content(int page) const {
    PageContent out;
    // `page` is 0-based here, and the memos are given the 1-based number.
    for (const PlacedBand& b : bands(page)) addBandContent(b, page + 1, pageCount(), out);
    mergeLines(out.lines);
    return out;
}

QStringList PreparedReport::pageTexts(int page) const {
    QStringList out;
    // Builds the whole page content, with merged lines, to read its texts.
    for (const PlacedText& t : content(page).texts) out << t.text();
    return out;
}

}  // namespace reportengine
