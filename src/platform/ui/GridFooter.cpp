#include "platform/ui/GridFooter.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), header_(header) {
    setObjectName(QStringLiteral("footer"));
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
}

void GridFooter::setText(int column, const QString& text) {
    if (column < 0) return;
    while (texts_.size() <= column) texts_ << QString();
    texts_[column] = text;
    update();
}

void GridFooter::setAlignment(int column, Qt::Alignment alignment) {
    if (column < 0) return;
    while (alignments_.size() <= column) alignments_ << (Qt::AlignRight | Qt::AlignVCenter);
    alignments_[column] = alignment;
    update();
}

void GridFooter::clear() {
    texts_.clear();
    update();
}

QSize GridFooter::sizeHint() const { return {100, fontMetrics().height() + 6}; }

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    for (int column = 0; column < header_->count(); ++column) {
        if (header_->isSectionHidden(column)) continue;
        const int x = header_->sectionViewportPosition(column);
        const QRect cell(x, 0, header_->sectionSize(column), height());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString t = texts_.value(column);
        if (t.isEmpty()) continue;
        p.setPen(palette().color(QPalette::WindowText));
        const Qt::Alignment a = alignments_.value(column, Qt::AlignRight | Qt::AlignVCenter);
        p.drawText(cell.adjusted(3, 0, -3, 0), int(a), t);
    }
}

}  // namespace ui
