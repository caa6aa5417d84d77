/*
 * Keeps one base width per column as the proportions of the grid's visible columns and refits them
 * to the viewport width through GoodsColumnWidths. fit recomputes every shown column from its
 * base. A user drag goes through sectionResized instead: resizeOne rebalances around the dragged
 * column, and the result becomes the new bases. Columns at or beyond the length of the base list
 * are never touched.
 */
#include "goods/GoodsColumnLayout.h"

#include <QHeaderView>
#include <QTableView>

#include "goods/GoodsColumnWidths.h"

namespace goods {

TGoodsColumnLayout::TGoodsColumnLayout(QTableView* view, std::vector<int> baseWidths,
                                       std::function<int(int)> minimumWidth)
    : QObject(view),
      view_(view),
      base_(std::move(baseWidths)),
      fixed_(base_.size(), false),
      minimumWidth_(std::move(minimumWidth)) {
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TGoodsColumnLayout::sectionResized);
}

void TGoodsColumnLayout::setBaseWidth(int column, int width) {
    if (column >= 0 && column < int(base_.size()) && width > 0) base_[size_t(column)] = width;
}

std::vector<int> TGoodsColumnLayout::shownColumns() const {
    const QHeaderView* h = view_->horizontalHeader();
    std::vector<int> cols;
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        // A column being hidden already has no width but is not marked hidden yet.
        if (c < int(base_.size()) && !h->isSectionHidden(c) && h->sectionSize(c) > 0) cols.push_back(c);
    }
    return cols;
}

void TGoodsColumnLayout::apply(const std::vector<int>& columns, const std::vector<int>& widths) {
    QHeaderView* h = view_->horizontalHeader();
    // applying_ makes sectionResized ignore the resizes made here. Otherwise they would be taken
    // as user drags and rebalanced again.
    applying_ = true;
    for (size_t i = 0; i < columns.size(); ++i)
        if (h->sectionSize(columns[i]) != widths[i]) h->resizeSection(columns[i], widths[i]);
    applying_ = false;
    emit widthsChanged();
}

void TGoodsColumnLayout::fit() {
    const std::vector<int> cols = shownColumns();
    std::vector<int> base, minimum;
    std::vector<bool> fixed;
    for (int c : cols) {
        base.push_back(base_[size_t(c)]);
        minimum.push_back(minimumWidth_(c));
        fixed.push_back(fixed_[size_t(c)]);
    }
    apply(cols, GoodsColumnWidths::fit(base, minimum, fixed, view_->viewport()->width()));
}

void TGoodsColumnLayout::sectionResized(int column, int oldSize, int newSize) {
    if (applying_ || column >= int(base_.size())) return;
    // Hiding a column shrinks it to 0 and showing it grows it from 0, so every visible column is
    // fitted again from its base.
    if (oldSize == 0 || newSize == 0) {  // a column was hidden or shown
        fit();
        return;
    }
    const std::vector<int> cols = shownColumns();
    const auto at = std::find(cols.begin(), cols.end(), column);
    if (at == cols.end()) return;
    const QHeaderView* h = view_->horizontalHeader();
    std::vector<int> current, minimum;
    std::vector<bool> fixed;
    for (int c : cols) {
        // The header already holds the new size. Giving the dragged column its old size hands
        // resizeOne the state from before the drag.
        current.push_back(c == column ? oldSize : h->sectionSize(c));
        minimum.push_back(minimumWidth_(c));
        fixed.push_back(fixed_[size_t(c)]);
    }
    const std::vector<int> widths = GoodsColumnWidths::resizeOne(
        current, minimum, fixed, int(at - cols.begin()), newSize, view_->viewport()->width());
    apply(cols, widths);
    // What the user set is the new proportion.
    for (size_t i = 0; i < cols.size(); ++i) base_[size_t(cols[i])] = widths[i];
}

}  // namespace goods
