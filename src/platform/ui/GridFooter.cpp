/*
 * A strip of right-aligned label cells, one per grid column, drawn in bold on the palette's
 * tooltip colours, sits under a grid. setColumnCount grows or trims the list of labels. The text,
 * tip and alignment setters reach a label through cell(), which returns null for any column out of
 * range, so those setters then do nothing. place() must run after the header's sections change. It
 * sizes an inner widget that starts where the frozen columns end, gives each label either this
 * widget or that inner one as parent, and records the right edges that paintEvent draws as
 * separators.
 */
#include "platform/ui/GridFooter.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>

namespace ui {

GridFooter::GridFooter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("footer"));
    // Without auto-fill the Window colour set below would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));  // the info colour
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // Scrolling cells are children of this inner widget, so any part of them left of its x (the
    // frozen width) is clipped instead of drawn over the frozen cells.
    scrolled_ = new QWidget(this);
    scrolled_->setObjectName(QStringLiteral("footerScrolled"));
}

void GridFooter::setColumnCount(int count) {
    // Labels are deleted from the end only, so the columns below `count` keep their text, tip and
    // alignment.
    while (int(cells_.size()) > count) {
        delete cells_.back();
        cells_.pop_back();
    }
    while (int(cells_.size()) < count) {
        auto* l = new QLabel(this);
        // The name carries the label's index, so the fourth label is named footer3.
        l->setObjectName(QStringLiteral("footer%1").arg(cells_.size()));
        l->setContentsMargins(3, 0, 4, 0);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
        cells_.push_back(l);
    }
}

QLabel* GridFooter::cell(int column) const {
    return column >= 0 && column < int(cells_.size()) ? cells_[size_t(column)] : nullptr;
}

void GridFooter::setText(int column, const QString& text) {
    if (QLabel* l = cell(column)) l->setText(text);
}

QString GridFooter::text(int column) const {
    const QLabel* l = cell(column);
    return l ? l->text() : QString();
}

void GridFooter::clear() {
    for (QLabel* l : cells_) l->clear();
}

int GridFooter::textWidth(int column) const {
    const QLabel* l = cell(column);
    if (!l || l->text().isEmpty()) return 0;
    const QMargins m = l->contentsMargins();
    // The two extra pixels are added to the text advance and both margins: a text 50 px wide with
    // margins 3 and 4 needs 50 + 7 + 2 = 59.
    return l->fontMetrics().horizontalAdvance(l->text()) + m.left() + m.right() + 2;
}

void GridFooter::setCellToolTip(int column, const QString& tip) {
    if (QLabel* l = cell(column)) l->setToolTip(tip);
}

void GridFooter::setAlignment(int column, Qt::Alignment alignment) {
    if (QLabel* l = cell(column)) l->setAlignment(alignment);
}

QSize GridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 10};
}

void GridFooter::place(const QHeaderView* header, int frozenCount) {
    int frozenWidth = 0;
    // The frozen width sums only the visible sections among the first frozenCount visual
    // positions; a hidden frozen column adds nothing.
    for (int v = 0; v < frozenCount && v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) frozenWidth += header->sectionSize(logical);
    }
    scrolled_->setGeometry(frozenWidth, 0, std::max(0, width() - frozenWidth), height());
    edges_.clear();
    for (int c = 0; c < int(cells_.size()); ++c) {
        QLabel* l = cells_[size_t(c)];
        // A column the header does not have, or one it hides, gets no cell on screen.
        if (c >= header->count() || header->isSectionHidden(c)) {
            l->hide();
            continue;
        }
        const bool frozen = header->visualIndex(c) < frozenCount;
        QWidget* home = frozen ? this : scrolled_;
        if (l->parentWidget() != home) l->setParent(home);
        // Frozen cells use sectionPosition, which ignores scrolling. Scrolled cells use the
        // viewport position minus frozenWidth, because they live inside scrolled_: with
        // frozenWidth 120 and a viewport position of 200, x is 80.
        const int x = frozen ? header->sectionPosition(c) : header->sectionViewportPosition(c) - frozenWidth;
        l->setGeometry(x, 0, header->sectionSize(c), height());
        l->show();
        // Edges are kept in the footer's own coordinates, so the x of a scrolled cell is shifted
        // back by frozenWidth.
        const int edge = frozen ? x + l->width() : frozenWidth + x + l->width();
        // A scrolled cell whose right edge is at or left of frozenWidth is hidden behind the
        // frozen cells and gets no separator; the -1 puts the line on the cell's last pixel.
        if (frozen || edge > frozenWidth) edges_.push_back(edge - 1);
    }
    update();
}

void GridFooter::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // A line across the top separates the footer from the rows above it.
    p.drawLine(0, 0, width(), 0);
    for (int x : edges_) p.drawLine(x, 0, x, height());
}

}  // namespace ui
