#pragma once

#include <QTableView>

namespace ui {

class FilterHeader;

// The fixed columns of a grid: a view over the grid's own model and selection that lies on top of
// the grid's left edge and shows its first columns, so they stay in place while the grid scrolls
// sideways. Its titles carry the filter cells of those columns; the grid keeps the widths, the
// hidden columns and the vertical position in step. It takes no focus: keys stay with the grid.
class FrozenColumns : public QTableView {
    Q_OBJECT
public:
    // Lies over `grid`, which must have its model and selection model set.
    explicit FrozenColumns(QTableView* grid);

    void setCount(int count) { count_ = count; }
    int count() const { return count_; }
    FilterHeader* filterHeader() const { return header_; }
    // Width of the fixed columns shown; 0 when all of them are hidden.
    int frozenWidth() const;
    // Takes the grid's column widths, hidden columns and row height, and covers the grid's fixed
    // columns (titles and rows, without the footer).
    void follow();

signals:
    void rowRightClicked(const QModelIndex& index, const QPoint& globalPos);
    void cellClicked(const QModelIndex& index, Qt::KeyboardModifiers modifiers);
    void dragRequested();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QTableView* grid_;
    FilterHeader* header_;
    int count_ = 0;
};

}  // namespace ui
