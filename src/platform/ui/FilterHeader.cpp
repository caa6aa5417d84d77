#include "platform/ui/FilterHeader.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace ui {

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { syncEditors(); });
}

int FilterHeader::editorHeight() const {
    return filterRowVisible_ ? QLineEdit().sizeHint().height() : 0;
}

QSize FilterHeader::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() + editorHeight());
    return s;
}

void FilterHeader::setFilterRowVisible(bool visible) {
    if (visible == filterRowVisible_) return;
    filterRowVisible_ = visible;
    syncEditors();
    updateGeometry();
    if (auto* p = parentWidget()) p->updateGeometry();
    placeEditors();
    viewport()->update();
}

void FilterHeader::syncEditors() {
    const int n = model() ? model()->columnCount() : 0;
    while (int(editors_.size()) > n) {
        if (editors_.back()) editors_.back()->deleteLater();
        editors_.pop_back();
    }
    while (int(editors_.size()) < n) {
        const int column = int(editors_.size());
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("filterEdit%1").arg(column));
        e->setPlaceholderText(QString());
        e->setFrame(true);
        connect(e, &QLineEdit::textEdited, this, [this, column] { emit filterTextEdited(column); });
        connect(e, &QLineEdit::returnPressed, this, [this, column] { emit filterReturnPressed(column); });
        editors_.push_back(e);
    }
    markers_.resize(size_t(n), SortMarker::None);
    for (auto it = markOrder_.begin(); it != markOrder_.end();)
        it = *it >= n ? markOrder_.erase(it) : it + 1;
    placeEditors();
}

QString FilterHeader::filterText(int column) const {
    QLineEdit* e = filterEditor(column);
    return e ? e->text() : QString();
}

void FilterHeader::setFilterText(int column, const QString& text) {
    if (QLineEdit* e = filterEditor(column)) e->setText(text);
}

QLineEdit* FilterHeader::filterEditor(int column) const {
    return column >= 0 && column < int(editors_.size()) ? editors_[size_t(column)].data() : nullptr;
}

void FilterHeader::setSortMarker(int column, SortMarker marker) {
    if (column < 0) return;
    if (column >= int(markers_.size())) markers_.resize(size_t(column) + 1, SortMarker::None);
    markers_[size_t(column)] = marker;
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

void FilterHeader::updateGeometries() {
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::showEvent(QShowEvent* e) {
    QHeaderView::showEvent(e);
    syncEditors();
}

void FilterHeader::placeEditors() {
    const int h = editorHeight();
    const int top = height() - h;
    for (int column = 0; column < int(editors_.size()); ++column) {
        QLineEdit* e = editors_[size_t(column)];
        if (!e) continue;
        if (!filterRowVisible_ || isSectionHidden(column)) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(column), top, sectionSize(column), h);
        e->show();
    }
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QRect title = rect.adjusted(0, 0, 0, -editorHeight());
    painter->save();
    QHeaderView::paintSection(painter, title, logicalIndex);
    painter->restore();
    const SortMarker m = sortMarker(logicalIndex);
    if (m == SortMarker::None) return;
    // A small triangle at the right of the title, with the marking order when several are set.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int size = 7;
    const QPoint c(title.right() - size - 2, title.center().y());
    QPainterPath path;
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
