#pragma once

#include <QList>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

#include "goods/GoodsSql.h"

class QMenu;

namespace data {
class DataSource;
class Dataset;
}  // namespace data

namespace goods {

class TGoodsColumnLayout;
class TGoodsFilterHeader;
class TGoodsFrozenColumns;
class TGoodsGridFilters;
class TGoodsGridFooter;
class TGoodsGridModel;
class TGoodsRowSelection;
struct TGoodsTotals;

// The goods grid of the catalogue: the articles of the chosen sections in twelve fixed columns, a
// filter row under the titles, sorting by title clicks (the code column by number), check marks,
// a footer of totals computed by the database, and the catalogue's keys. The first three columns
// stay in place while the others scroll sideways; the columns fill the grid's width.
class TGoodsGrid : public QTableView {
    Q_OBJECT
public:
    explicit TGoodsGrid(QWidget* parent = nullptr);

    void setDataSource(data::DataSource* source);
    data::Dataset* dataset() const;
    TGoodsGridModel* goodsModel() const { return model_; }
    TGoodsFilterHeader* filterHeader() const { return header_; }
    TGoodsFrozenColumns* frozenColumns() const { return frozen_; }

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
    QString filterEntry(int column) const;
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
    void resizeEvent(QResizeEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void createFrozenColumns();
    void titleClicked(int section);
    void clearCheckMarks();
    void toggleCheckMark(int row);
    void rowRightClicked(const QModelIndex& index, const QPoint& globalPos);
    void dragSelectedRows();
    void moveToNextCell();

    // Footer, fixed columns and filter entries follow the columns.
    void placeOverlays();
    void showColumnMenu(const QPoint& globalPos);
    void postPendingRow();

    TGoodsGridModel* model_;
    TGoodsFilterHeader* header_;
    TGoodsFrozenColumns* frozen_ = nullptr;
    TGoodsGridFooter* footer_ = nullptr;
    TGoodsColumnLayout* columns_ = nullptr;
    TGoodsGridFilters* filters_ = nullptr;
    TGoodsRowSelection* rows_ = nullptr;
    std::function<QMenu*()> popupProvider_;
    ViewMode mode_ = ViewMode::Catalogue;
    bool syncing_ = false;
    bool arranging_ = false;
    bool editRefused_ = false;
    int fittedWidth_ = -1;
};

}  // namespace goods
