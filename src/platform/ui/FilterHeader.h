#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <vector>

namespace ui {

enum class SortMarker { None, Ascending, Descending };

// Column titles with a filter row under them (one line edit per column) and sort markers that
// several columns may carry at once, numbered in marking order when more than one is set.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget* parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return filterRowVisible_; }
    QString filterText(int column) const;
    void setFilterText(int column, const QString& text);
    QLineEdit* filterEditor(int column) const;
    // Creates or drops editors to match the model's columns.
    void syncEditors();

    void setSortMarker(int column, SortMarker marker);
    SortMarker sortMarker(int column) const;
    // Marked columns in marking order.
    QList<int> markedColumns() const { return markOrder_; }
    void clearSortMarkers();

    QSize sizeHint() const override;

signals:
    void filterTextEdited(int column);
    void filterReturnPressed(int column);

protected:
    void updateGeometries() override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void showEvent(QShowEvent* e) override;

private:
    int editorHeight() const;
    void placeEditors();

    bool filterRowVisible_ = false;
    std::vector<QPointer<QLineEdit>> editors_;
    std::vector<SortMarker> markers_;
    QList<int> markOrder_;
};

}  // namespace ui
