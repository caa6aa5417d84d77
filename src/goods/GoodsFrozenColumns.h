#pragma once

#include <QTableView>

namespace goods {

class TGoodsFilterHeader;

// The fixed columns of the goods grid: a view over the grid's own model and selection that lies on
// top of the grid's left edge and shows its first columns, so they stay in place while the grid
// scrolls sideways. Their titles, filter entries and rows match the grid's; the grid keeps the
// widths, the hidden columns and the vertical position in step.
class TGoodsFrozenColumns : public QTableView {
    Q_OBJECT
public:
    static constexpr int kCount = 3;

    // Lies over `grid`, which must have its model and selection model set; the grid gives it a
    // delegate that draws as its own.
    explicit TGoodsFrozenColumns(QTableView* grid);

    TGoodsFilterHeader* filterHeader() const { return header_; }
    // Width of the fixed columns shown; 0 when all of them are hidden.
    int frozenWidth() const;
    // Takes the grid's column widths, hidden columns and row height, and covers the grid's fixed
    // columns (titles and rows, without the footer).
    void follow();

signals:
    void rowRightClicked(const QModelIndex& index, const QPoint& globalPos);
    void checkMarkClicked(int row);
    void dragRequested();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QTableView* grid_;
    TGoodsFilterHeader* header_;
};

}  // namespace goods
