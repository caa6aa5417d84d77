/*
 * A horizontal header that paints its titles and sort markers, with a row of QLineEdit filter
 * cells under them. syncEditors keeps editors_ and markers_ as long as the model's column count,
 * creating a line edit for each column that has a filter cell and dropping extra ones.
 * placeEditors then puts the editors below the title strip. The constructor, updateGeometries and
 * showEvent run these two after resizes, moves, column count changes and layout. titleHeight
 * decides where the title strip ends, and sizeHint, placeEditors and paintSection all measure from
 * it. Sort markers are kept per column in markers_ and in the order they were set in markOrder_.
 */
#include "platform/ui/FilterHeader.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace ui {

namespace {

constexpr int kTitleMargin = 4;  // left and right of a two-line title

// Empty when no model is set, so measuring and painting work before one is attached.
QString titleOf(const QHeaderView* h, int logicalIndex) {
    return h->model() ? h->model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
}

// Starts from the header's font and lets a FontRole font from the model override only the
// properties it sets, through resolve.
QFont titleFont(const QHeaderView* h, int logicalIndex) {
    QFont f = h->font();
    if (h->model()) {
        const QVariant v = h->model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
        if (v.canConvert<QFont>()) f = v.value<QFont>().resolve(f);
    }
    return f;
}

}  // namespace

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    // Resizes, moves and layout changes only need the editors moved; a change of column count
    // needs them created or dropped.
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { syncEditors(); });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { placeEditors(); });
}

int FilterHeader::editorHeight() const {
    if (!filterRowVisible_) return 0;
    // Computed once from a throwaway line edit and cached in the mutable member; a hidden filter
    // row counts as zero height.
    if (editorHeight_ < 0) editorHeight_ = QLineEdit().sizeHint().height();
    return editorHeight_;
}

int FilterHeader::titleHeight() const {
    const int own = QHeaderView::sizeHint().height();
    // Two lines need at least two line spacings plus 6 pixels of padding; the style's own height
    // wins when it is larger.
    return twoLineTitles_ ? std::max(own, 2 * fontMetrics().lineSpacing() + 6) : own;
}

QSize FilterHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // The extra 2 pixels are the one-pixel gaps above and below the editors, matching top =
    // titleHeight() + 1 in placeEditors.
    s.setHeight(titleHeight() + (filterRowVisible_ ? editorHeight() + 2 : 0));
    return s;
}

void FilterHeader::setFilterRowVisible(bool visible) {
    if (visible == filterRowVisible_) return;
    filterRowVisible_ = visible;
    syncEditors();
    // The height from sizeHint changes with the row, so both this header and its parent view
    // relayout before the editors are placed.
    updateGeometry();
    if (auto* p = parentWidget()) p->updateGeometry();
    placeEditors();
    viewport()->update();
}

void FilterHeader::setTwoLineTitles(bool on) {
    if (on == twoLineTitles_) return;
    twoLineTitles_ = on;
    updateGeometry();
    placeEditors();
    viewport()->update();
}

void FilterHeader::setFilterColumns(const QVector<bool>& filtered) {
    filterColumns_ = filtered;
    for (int c = 0; c < int(editors_.size()); ++c)
        if (editors_[size_t(c)] && !hasFilterCell(c)) delete editors_[size_t(c)].data();
    syncEditors();
}

bool FilterHeader::hasFilterCell(int column) const {
    // Columns past the end of filterColumns_ have a cell, so an empty vector means every column.
    // With {false, true}, column 0 has no cell while columns 1 and 2 do.
    return column >= filterColumns_.size() || filterColumns_[column];
}

QLineEdit* FilterHeader::createEditor(int column) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("filterEdit%1").arg(column));
    e->setPlaceholderText(QStringLiteral("фильтр"));
    e->setClearButtonEnabled(true);
    e->setToolTip(QStringLiteral("Фильтр по столбцу: часть текста, число или условие (<, <=, >, >=)"));
    connect(e, &QLineEdit::textEdited, this, [this, column] { emit filterTextEdited(column); });
    connect(e, &QLineEdit::returnPressed, this, [this, column] { emit filterReturnPressed(column); });
    // Texts put in by the program come with the signals blocked: an empty text here is the user's.
    connect(e, &QLineEdit::textChanged, this, [this, column](const QString& t) {
        if (t.isEmpty()) emit filterTextCleared(column);
    });
    return e;
}

void FilterHeader::syncEditors() {
    const int n = model() ? model()->columnCount() : 0;
    while (int(editors_.size()) > n) {
        // Editors beyond the new count are deleted later rather than at once; the vector then
        // grows with null entries that are filled where a cell is wanted.
        if (editors_.back()) editors_.back()->deleteLater();
        editors_.pop_back();
    }
    editors_.resize(size_t(n));
    for (int c = 0; c < n; ++c)
        if (!editors_[size_t(c)] && hasFilterCell(c)) editors_[size_t(c)] = createEditor(c);
    // Marks on columns that no longer exist leave the marking order, so the numbers shown stay 1
    // to N.
    markers_.resize(size_t(n), SortMarker::None);
    for (auto it = markOrder_.begin(); it != markOrder_.end();) it = *it >= n ? markOrder_.erase(it) : it + 1;
    placeEditors();
}

QString FilterHeader::filterText(int column) const {
    QLineEdit* e = filterEditor(column);
    return e ? e->text() : QString();
}

void FilterHeader::setFilterText(int column, const QString& text) {
    if (QLineEdit* e = filterEditor(column); e && e->text() != text) {
        // Blocks textEdited and textChanged, so filterTextEdited and filterTextCleared are not
        // emitted for text set by the program; equal text is skipped altogether.
        const QSignalBlocker block(e);
        e->setText(text);
    }
}

QLineEdit* FilterHeader::filterEditor(int column) const {
    return column >= 0 && column < int(editors_.size()) ? editors_[size_t(column)].data() : nullptr;
}

void FilterHeader::setSortMarker(int column, SortMarker marker) {
    if (column < 0) return;
    // Grows the marker vector for a column past its end, so a marker can be set before syncEditors
    // has sized it.
    if (column >= int(markers_.size())) markers_.resize(size_t(column) + 1, SortMarker::None);
    markers_[size_t(column)] = marker;
    // Removing and then appending moves a column that is marked again to the end of the order;
    // setting None only takes it out.
    markOrder_.removeAll(column);
    if (marker != SortMarker::None) markOrder_ << column;
    viewport()->update();
}

SortMarker FilterHeader::sortMarker(int column) const {
    return column >= 0 && column < int(markers_.size()) ? markers_[size_t(column)] : SortMarker::None;
}

void FilterHeader::clearSortMarkers() {
    std::fill(markers_.begin(), markers_.end(), SortMarker::None);
    markOrder_.clear();
    viewport()->update();
}

void FilterHeader::copySortMarkers(const FilterHeader& other) {
    // Both lists are copied whole, so the fixed columns' titles number their markers the same way
    // as the grid's.
    markers_ = other.markers_;
    markOrder_ = other.markOrder_;
    viewport()->update();
}

int FilterHeader::titleMinimumWidth(int logicalIndex) const {
    const QString title = titleOf(this, logicalIndex);
    const QFontMetrics fm(titleFont(this, logicalIndex));
    // One line, or two lines broken at the blank that gives the narrower column.
    int best = fm.horizontalAdvance(title);
    if (twoLineTitles_)
        for (int i = title.indexOf(QLatin1Char(' ')); i > 0; i = title.indexOf(QLatin1Char(' '), i + 1))
            best = std::min(
                best, std::max(fm.horizontalAdvance(title.left(i)), fm.horizontalAdvance(title.mid(i + 1))));
    return best + 2 * kTitleMargin + 2;
}

void FilterHeader::updateGeometries() {
    // After the base lays out the sections, including on a sideways scroll, the editors follow
    // them.
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::showEvent(QShowEvent* e) {
    QHeaderView::showEvent(e);
    // Brings the editors in line with the model's columns whenever the header is shown.
    syncEditors();
}

void FilterHeader::placeEditors() {
    const int h = editorHeight();
    const int top = titleHeight() + 1;
    for (int column = 0; column < int(editors_.size()); ++column) {
        QLineEdit* e = editors_[size_t(column)];
        if (!e) continue;
        if (!filterRowVisible_ || isSectionHidden(column)) {
            e->hide();
            continue;
        }
        // Inset one pixel on each side so section borders stay visible; sectionViewportPosition
        // already includes the scroll offset.
        e->setGeometry(sectionViewportPosition(column) + 1, top, sectionSize(column) - 2, h);
        e->show();
    }
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QRect title = rect;
    // The rect given by QHeaderView spans the filter row as well, so the title painting is limited
    // to the strip above it.
    title.setHeight(titleHeight());
    if (twoLineTitles_) {
        paintTwoLineTitle(painter, title, logicalIndex);
    } else {
        painter->save();
        QHeaderView::paintSection(painter, title, logicalIndex);
        painter->restore();
    }
    paintSortMarker(painter, title, logicalIndex);
    // The filter cells cover the rest; a column without one shows the plain background.
    QRect below = rect;
    below.setTop(title.bottom() + 1);
    if (below.height() > 0) painter->fillRect(below, palette().window());
}

void FilterHeader::paintTwoLineTitle(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QStyleOptionHeader opt;
    // The option is filled by hand so the style draws only the section background and frame; the
    // text is drawn below with word wrap instead of the style's elided label.
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    if (isEnabled()) opt.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow()) opt.state |= QStyle::State_Active;
    const int visual = visualIndex(logicalIndex);
    // Position follows the visual order, so a moved column gets the right end caps: with 3
    // sections, visual 0 is Beginning, 1 is Middle and 2 is End.
    opt.position = count() == 1            ? QStyleOptionHeader::OnlyOneSection
                   : visual == 0           ? QStyleOptionHeader::Beginning
                   : visual == count() - 1 ? QStyleOptionHeader::End
                                           : QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->setFont(titleFont(this, logicalIndex));
    QColor ink = palette().color(QPalette::ButtonText);
    if (model()) {
        const QVariant fg = model()->headerData(logicalIndex, Qt::Horizontal, Qt::ForegroundRole);
        // A ForegroundRole brush from the model replaces the palette's button text colour.
        if (fg.canConvert<QBrush>()) ink = fg.value<QBrush>().color();
    }
    painter->setPen(ink);
    // Clipping keeps a title that needs more than two lines from drawing into the filter row.
    painter->setClipRect(rect);
    painter->drawText(rect.adjusted(kTitleMargin, 1, -kTitleMargin, -1), Qt::AlignCenter | Qt::TextWordWrap,
                      titleOf(this, logicalIndex));
    painter->restore();
}

void FilterHeader::paintSortMarker(QPainter* painter, const QRect& title, int logicalIndex) const {
    const SortMarker m = sortMarker(logicalIndex);
    if (m == SortMarker::None) return;
    // A small triangle at the right of the title, with the marking order when several are set.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int size = 7;
    // The triangle's centre lies 9 pixels left of the title's right edge, so the 7-pixel triangle
    // ends 5.5 pixels from that edge.
    const QPoint c(title.right() - size - 2, title.center().y());
    QPainterPath path;
    // Ascending points up: the base lies a third of size below the centre and the apex half of
    // size above it. Descending is the mirror image.
    if (m == SortMarker::Ascending) {
        path.moveTo(c.x() - size / 2.0, c.y() + size / 3.0);
        path.lineTo(c.x() + size / 2.0, c.y() + size / 3.0);
        path.lineTo(c.x(), c.y() - size / 2.0);
    } else {
        path.moveTo(c.x() - size / 2.0, c.y() - size / 3.0);
        path.lineTo(c.x() + size / 2.0, c.y() - size / 3.0);
        path.lineTo(c.x(), c.y() + size / 2.0);
    }
    path.closeSubpath();
    painter->fillPath(path, palette().color(QPalette::ButtonText));
    // A single marker shows no number. With markOrder_ {3, 0}, column 3 shows 1 and column 0 shows
    // 2, at 70% size in the upper half to the right of the triangle.
    if (markOrder_.size() > 1) {
        QFont f = painter->font();
        f.setPointSizeF(f.pointSizeF() * 0.7);
        painter->setFont(f);
        painter->drawText(QRect(c.x() + size / 2, title.top(), size + 4, title.height() / 2), Qt::AlignCenter,
                          QString::number(markOrder_.indexOf(logicalIndex) + 1));
    }
    painter->restore();
}

}  // namespace ui
