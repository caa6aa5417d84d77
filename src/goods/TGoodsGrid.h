#pragma once

#include <QList>
#include <QTableView>
#include <functional>
#include <vector>

#include "goods/GoodsSql.h"

class QLabel;
class QMenu;

namespace data {
class DataSource;
class Dataset;
}  // namespace data

namespace goods {

class TGoodsFilterHeader;
class TGoodsGridModel;
struct TGoodsTotals;

// The goods grid of the catalogue: the articles of the chosen sections in twelve fixed columns, a
// filter row under the titles, sorting by title clicks (the code column by number), check marks,
// a footer of totals computed by the database, and the catalogue's keys.
class TGoodsGrid : public QTableView {
    Q_OBJECT
public:
    explicit TGoodsGrid(QWidget* parent = nullptr);

    void setDataSource(data::DataSource* source);
    data::Dataset* dataset() const;
    TGoodsGridModel* goodsModel() const { return model_; }
    TGoodsFilterHeader* filterHeader() const { return header_; }

    // The columns in their fixed order and widths.
    void ArrangeColumns();
    void setViewMode(ViewMode mode);
    // Hides the columns the user hid through the column menu.
    void applyVisibleCols();
    void setPopupProvider(std::function<QMenu*()> provider) { popupProvider_ = std::move(provider); }

    // Filter row: the typed entries become the table's local filter and sort order.
    void ApplyColumnFilters();
    void ResetColumnFilters();
    void setFilterEntry(int column, const QString& text);
    // Sorting by the title markers (after the table was reopened).
    void reapplySorting();
    void setFooterTotals(const TGoodsTotals& totals);
    QString footerText(int column) const;

    // Row selection, in the order the user selected the rows.
    std::vector<int> selectedRowsInOrder() const;
    QList<qint64> selectedIds();
    // " 12, 40,": the ID text of every selected row (the current one when none is), each with a comma.
    QString SelectedIdList();
    void clearRowSelection();
    void selectRow(int row, bool add);

    void focusMarkColumn();
    bool findNext(const QString& field, const QString& fragment);
    void restoreLayout(const QWidget* form);
    void saveLayout(const QWidget* form) const;

signals:
    void treeFocusRequested();
    void filterApplied();
    void checkMarksCleared();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void titleClicked(int section);
    void applySortMarkers();
    void clearCheckMarks();
    void toggleCheckMark(int row);

    void placeFooter();
    void showColumnMenu(const QPoint& pos);
    void postPendingRow();
    bool isEditingRow() const;

    TGoodsGridModel* model_;
    TGoodsFilterHeader* header_;
    QWidget* footer_ = nullptr;
    std::vector<QLabel*> footerCells_;
    std::function<QMenu*()> popupProvider_;
    ViewMode mode_ = ViewMode::Catalogue;
    std::vector<std::pair<int, bool>> sortMarkers_;  // column, descending; in marking order
    QList<qint64> selectionOrder_;                   // bookmarks
    bool syncing_ = false;
    int procentWidth_ = 60;
};

}  // namespace goods
