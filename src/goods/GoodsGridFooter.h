#pragma once

#include <QWidget>
#include <vector>

class QHeaderView;
class QLabel;

namespace goods {

// The one footer row of the goods grid: bold totals on the info colour, one cell under each column.
// The cells of the fixed columns stay in place while the others scroll sideways with the grid.
class TGoodsGridFooter : public QWidget {
    Q_OBJECT
public:
    TGoodsGridFooter(int columnCount, QWidget* parent);

    void setText(int column, const QString& text);
    QString text(int column) const;
    // The width a column needs to show its total whole.
    int textWidth(int column) const;
    void setCellToolTip(int column, const QString& tip);
    void setAlignment(int column, Qt::Alignment align);

    // Lays the cells out under the header's sections. `shownAt` gives the column a total stands
    // under (a total can stand under a column that replaces its own); -1 hides it.
    // The first `frozenCount` visual columns do not scroll.
    template <typename ShownAt>
    void place(const QHeaderView* header, int frozenCount, ShownAt shownAt) {
        std::vector<int> at(cells_.size());
        for (size_t c = 0; c < cells_.size(); ++c) at[c] = shownAt(int(c));
        placeCells(header, frozenCount, at);
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void placeCells(const QHeaderView* header, int frozenCount, const std::vector<int>& shownAt);

    QWidget* scrolled_;  // clips the scrolling cells at the edge of the fixed ones
    std::vector<QLabel*> cells_;
    std::vector<int> edges_;  // right edges of the shown cells, for the separators
};

}  // namespace goods
