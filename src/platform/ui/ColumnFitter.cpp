/*
 * Keeps a table's columns in proportion by driving ColumnWidths from the horizontal header. fit
 * scales the base widths of the shown columns to the viewport's width. A user's drag on one
 * section goes through resizeOne, and its result becomes the new base widths. Both paths gather
 * the shown columns in visual order, each with its width, minimum and fixed flag, as parallel
 * vectors, and write the result back through apply. Columns at or past the count given to
 * setBaseWidths are never touched.
 */
#include "platform/ui/ColumnFitter.h"

#include <QHeaderView>
#include <QTableView>

#include "platform/ui/ColumnWidths.h"

namespace ui {

ColumnFitter::ColumnFitter(QTableView* view, std::function<int(int)> minimumWidth)
    : QObject(view), view_(view), minimumWidth_(std::move(minimumWidth)) {
    // Every section resize reaches sectionResized, including those that apply itself causes;
    // applying_ tells the two kinds apart.
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, &ColumnFitter::sectionResized);
}

void ColumnFitter::setBaseWidths(std::vector<int> widths) {
    base_ = std::move(widths);
    // New base widths clear every fixed flag, so setFixedWidth has to be called again after each
    // call.
    fixed_.assign(base_.size(), false);
}

int ColumnFitter::baseWidth(int column) const {
    return column >= 0 && column < int(base_.size()) ? base_[size_t(column)] : 0;
}

void ColumnFitter::setFixedWidth(int column, bool fixed) {
    if (column >= 0 && column < int(fixed_.size())) fixed_[size_t(column)] = fixed;
}

void ColumnFitter::setBaseWidth(int column, int width) {
    if (column >= 0 && column < int(base_.size()) && width > 0) base_[size_t(column)] = width;
}

std::vector<int> ColumnFitter::shownColumns() const {
    const QHeaderView* h = view_->horizontalHeader();
    std::vector<int> cols;
    for (int v = 0; v < h->count(); ++v) {
        // The loop runs over visual positions and maps each one back to a logical column, so
        // `cols` is in the on-screen order that ColumnWidths expects.
        const int c = h->logicalIndex(v);
        // A column being hidden already has no width but is not marked hidden yet.
        if (c < int(base_.size()) && !h->isSectionHidden(c) && h->sectionSize(c) > 0) cols.push_back(c);
    }
    return cols;
}

void ColumnFitter::apply(const std::vector<int>& columns, const std::vector<int>& widths) {
    QHeaderView* h = view_->horizontalHeader();
    // While this flag is set, sectionResized ignores the resizes made here; otherwise each
    // resizeSection would start another resizeOne round.
    applying_ = true;
    for (size_t i = 0; i < columns.size(); ++i)
        if (h->sectionSize(columns[i]) != widths[i]) h->resizeSection(columns[i], widths[i]);
    applying_ = false;
    emit widthsChanged();
}

void ColumnFitter::fit() {
    const std::vector<int> cols = shownColumns();
    std::vector<int> base, minimum;
    std::vector<bool> fixed;
    for (int c : cols) {
        base.push_back(base_[size_t(c)]);
        minimum.push_back(minimumWidth_(c));
        fixed.push_back(fixed_[size_t(c)]);
    }
    apply(cols, ColumnWidths::fit(base, minimum, fixed, view_->viewport()->width()));
}

void ColumnFitter::sectionResized(int column, int oldSize, int newSize) {
    // A resize that apply caused, or one on a column the fitter has no base width for, is left as
    // it is.
    if (applying_ || column >= int(base_.size())) return;
    // A section going from or to zero is a column being shown or hidden, so the other columns are
    // fitted again instead of handing the difference on.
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
        // The dragged column enters with its width from before the drag. For example, a drag from
        // 100 to 140 lets resizeOne take the 40 pixels from the columns after it.
        current.push_back(c == column ? oldSize : h->sectionSize(c));
        minimum.push_back(minimumWidth_(c));
        fixed.push_back(fixed_[size_t(c)]);
    }
    const std::vector<int> widths = ColumnWidths::resizeOne(current, minimum, fixed, int(at - cols.begin()),
                                                            newSize, view_->viewport()->width());
    apply(cols, widths);
    // What the user set is the new proportion.
    for (size_t i = 0; i < cols.size(); ++i) base_[size_t(cols[i])] = widths[i];
}

}  // namespace ui
