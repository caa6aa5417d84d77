#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QVector>
#include <vector>

namespace ui {

enum class SortMarker { None, Ascending, Descending };

// Column titles with a filter row under them (a line edit under each column that has a filter cell)
// and sort markers that several columns may carry at once, numbered in marking order when more than
// one is set. Titles may take two lines: the header then paints them itself, broken at a blank,
// because the style's label elides to one line.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget* parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return filterRowVisible_; }
    // Which columns get a filter cell (by default every column).
    void setFilterColumns(const QVector<bool>& filtered);
    QString filterText(int column) const;
    // Puts a text into a column's cell without the signals of typing.
    void setFilterText(int column, const QString& text);
    QLineEdit* filterEditor(int column) const;
    // Creates or drops editors to match the model's columns.
    void syncEditors();
    // Puts the editors under their columns (after a resize, a move or a sideways scroll).
    void placeEditors();

    void setTwoLineTitles(bool on);
    bool twoLineTitles() const { return twoLineTitles_; }
    // The narrowest width at which a column's title still fits (in two lines when they are on).
    int titleMinimumWidth(int logicalIndex) const;

    void setSortMarker(int column, SortMarker marker);
    SortMarker sortMarker(int column) const;
    // Marked columns in marking order.
    QList<int> markedColumns() const { return markOrder_; }
    void clearSortMarkers();
    // Shows the markers of another header (the titles of the fixed columns show the grid's own).
    void copySortMarkers(const FilterHeader& other);

    QSize sizeHint() const override;

signals:
    void filterTextEdited(int column);
    void filterReturnPressed(int column);
    // The user emptied a cell (its clear button, or the last letter deleted).
    void filterTextCleared(int column);

protected:
    void updateGeometries() override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void showEvent(QShowEvent* e) override;

private:
    int titleHeight() const;
    int editorHeight() const;
    bool hasFilterCell(int column) const;
    QLineEdit* createEditor(int column);
    void paintTwoLineTitle(QPainter* painter, const QRect& rect, int logicalIndex) const;
    void paintSortMarker(QPainter* painter, const QRect& title, int logicalIndex) const;

    bool filterRowVisible_ = false;
    bool twoLineTitles_ = false;
    QVector<bool> filterColumns_;  // empty: every column
    std::vector<QPointer<QLineEdit>> editors_;
    std::vector<SortMarker> markers_;
    QList<int> markOrder_;
    mutable int editorHeight_ = -1;
};

}  // namespace ui
