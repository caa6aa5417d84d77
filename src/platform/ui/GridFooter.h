#pragma once

#include <QWidget>
#include <vector>

class QHeaderView;
class QLabel;

namespace ui {

// The one footer row under a grid: bold texts on the info colour, one cell under each column. The
// cells of the fixed columns stay in place while the others scroll sideways with the grid. The
// owner sets the texts (the grid does not sum by itself).
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QWidget* parent);

    // One cell per column (texts, tips and alignments of columns that stay are kept).
    void setColumnCount(int count);
    void setText(int column, const QString& text);
    QString text(int column) const;
    void clear();
    // The width a column needs to show its text whole; 0 when it has none.
    int textWidth(int column) const;
    void setCellToolTip(int column, const QString& tip);
    void setAlignment(int column, Qt::Alignment alignment);
    // Lays the cells out under the header's sections; the first `frozenCount` visual columns do
    // not scroll.
    void place(const QHeaderView* header, int frozenCount);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* cell(int column) const;

    QWidget* scrolled_;  // clips the scrolling cells at the edge of the fixed ones
    std::vector<QLabel*> cells_;
    std::vector<int> edges_;  // right edges of the shown cells, for the separators
};

}  // namespace ui
