/*
 * Shows one bold label per grid column as a totals strip, using the tooltip colours for its
 * palette. Labels are addressed by the index they were created with; setters ignore indexes out of
 * range, and getters return an empty text or 0 for them. placeCells is the only place that
 * positions cells, so they stay where they are until it runs again. Frozen cells sit on the footer
 * itself, and the other cells sit on scrolled_, which starts where the frozen width ends and so
 * clips them there. placeCells also collects the right edges that paintEvent draws as separators
 * under a top line.
 */
#include "goods/GoodsGridFooter.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>

namespace goods {

TGoodsGridFooter::TGoodsGridFooter(int columnCount, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GoodsGridFooter"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));  // the info colour
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    // Labels start as children of the footer, and placeCells moves each one to scrolled_ or back
    // as needed.
    scrolled_ = new QWidget(this);
    scrolled_->setObjectName(QStringLiteral("footerScrolled"));
    QFont bold = font();
    bold.setBold(true);
    for (int c = 0; c < columnCount; ++c) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("footer%1").arg(c));
        l->setFont(bold);
        // textWidth adds these 3 and 4 pixel margins back when it measures a cell.
        l->setContentsMargins(3, 0, 4, 0);
        cells_.push_back(l);
    }
}

void TGoodsGridFooter::setText(int column, const QString& text) {
    if (column >= 0 && column < int(cells_.size())) cells_[size_t(column)]->setText(text);
}

QString TGoodsGridFooter::text(int column) const {
    return column >= 0 && column < int(cells_.size()) ? cells_[size_t(column)]->text() : QString();
}

int TGoodsGridFooter::textWidth(int column) const {
    // An empty total reports 0, so it never asks for extra column width.
    if (column < 0 || column >= int(cells_.size()) || cells_[size_t(column)]->text().isEmpty()) return 0;
    const QLabel* l = cells_[size_t(column)];
    const QMargins m = l->contentsMargins();
    // For example, text 50 pixels wide plus margins of 3 and 4, plus 2, gives 59.
    return l->fontMetrics().horizontalAdvance(l->text()) + m.left() + m.right() + 2;
}

void TGoodsGridFooter::setCellToolTip(int column, const QString& tip) {
    if (column >= 0 && column < int(cells_.size())) cells_[size_t(column)]->setToolTip(tip);
}

void TGoodsGridFooter::setAlignment(int column, Qt::Alignment align) {
    if (column >= 0 && column < int(cells_.size())) cells_[size_t(column)]->setAlignment(align);
}

void TGoodsGridFooter::placeCells(const QHeaderView* header, int frozenCount,
                                  const std::vector<int>& shownAt) {
    int frozenWidth = 0;
    // The loop walks visual positions and maps each one to its logical section, so a moved column
    // counts where it is shown, and a hidden section adds nothing.
    for (int v = 0; v < frozenCount && v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) frozenWidth += header->sectionSize(logical);
    }
    // With a footer 800 wide and frozen sections 112 wide, scrolled_ gets x 112 and width 688;
    // std::max keeps the width at 0 when the footer is narrower than the frozen part.
    scrolled_->setGeometry(frozenWidth, 0, std::max(0, width() - frozenWidth), height());
    edges_.clear();
    for (size_t c = 0; c < cells_.size(); ++c) {
        QLabel* l = cells_[c];
        const int column = shownAt[c];
        // A column index that is negative, beyond the header, or hidden hides the label instead.
        if (column < 0 || column >= header->count() || header->isSectionHidden(column)) {
            l->hide();
            continue;
        }
        // Whether a cell is frozen depends on the visual place of the column it stands under, not
        // on the cell's own index.
        const bool frozen = header->visualIndex(column) < frozenCount;
        QWidget* home = frozen ? this : scrolled_;
        // Qt hides a widget when it changes parent, which is why show() follows unconditionally.
        if (l->parentWidget() != home) l->setParent(home);
        const int x =
            frozen ? header->sectionPosition(column) : header->sectionViewportPosition(column) - frozenWidth;
        l->setGeometry(x, 0, header->sectionSize(column), height());
        l->show();
        // The edge is turned into footer coordinates, so a scrolling cell at 188 with width 52
        // gives 112 + 188 + 52 = 352, and the line is drawn at 351.
        const int edge = frozen ? x + l->width() : frozenWidth + x + l->width();
        // A scrolling cell whose right edge is at or left of the frozen boundary is covered, so it
        // gets no separator.
        if (frozen || edge > frozenWidth) edges_.push_back(edge - 1);
    }
    update();
}

void TGoodsGridFooter::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    const QColor line = palette().color(QPalette::Mid);
    p.setPen(line);
    p.drawLine(0, 0, width(), 0);
    for (int x : edges_) p.drawLine(x, 0, x, height());
}

}  // namespace goods
