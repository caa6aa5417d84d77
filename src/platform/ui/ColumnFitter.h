#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QTableView;

namespace ui {

// Keeps the columns of a grid filling its width in fixed proportions. Each column has a base width
// (the default, the stored one or the one the user dragged); the shown widths are the base widths
// scaled to the viewport, never narrower than the column's minimum (below that the grid scrolls
// sideways). A column the user resizes keeps its new width and the columns after it take up the
// difference; a double click on a title's edge fits the column to its contents the same way.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    ColumnFitter(QTableView* view, std::function<int(int)> minimumWidth);

    // The base widths, one per column (after the columns changed).
    void setBaseWidths(std::vector<int> widths);
    int baseWidth(int column) const;
    void setBaseWidth(int column, int width);
    // Columns that keep their base width (a check-mark column does not grow).
    void setFixedWidth(int column, bool fixed);
    // Scales the shown columns to the viewport's width (after a resize, a hidden or shown column,
    // new base widths).
    void fit();

signals:
    // The shown widths changed (the footer and the fixed columns follow).
    void widthsChanged();

private:
    void sectionResized(int column, int oldSize, int newSize);
    std::vector<int> shownColumns() const;
    void apply(const std::vector<int>& columns, const std::vector<int>& widths);

    QTableView* view_;
    std::vector<int> base_;
    std::vector<bool> fixed_;
    std::function<int(int)> minimumWidth_;
    bool applying_ = false;
};

}  // namespace ui
