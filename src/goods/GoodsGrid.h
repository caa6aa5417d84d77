#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "goods/GoodsViewMode.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/GridColumn.h"
#include "shared/grid/DBGridEh.h"

class TGoodsGridGlobMenu;

namespace goods {

struct TGoodsTotals;

// The goods grid of the catalogue: the program grid configured with the articles' twelve columns
// in a fixed order, the first three of them fixed, two-line titles, widths fitted to the window,
// the goods filtering and sorting (the code column by number), the goods column menu, check marks,
// a footer of totals computed by the database, the goods delegate and the catalogue's keys (Enter
// adds to the open waybill, Left goes back to the section tree).
class TGoodsGrid : public TDBGridEh {
    Q_OBJECT
public:
    enum Column {
        colRecnomer,
        colChk,
        colID,
        colMark,
        colCatnomer,
        colEdizm,
        colZak,
        colPrice,
        colProcent,
        colSold,
        colRest1,
        colRest2,
        kColumnCount
    };
    static constexpr int kFrozen = 3;

    // The columns in their fixed order with their default widths.
    static const QList<data::GridColumn>& goodsColumns();

    explicit TGoodsGrid(QWidget* parent = nullptr);
    ~TGoodsGrid() override;

    // The columns in their fixed order and widths.
    void ArrangeColumns();
    void setViewMode(ViewMode mode);
    // Hides the columns the user hid through the column menu.
    void applyVisibleCols();

    // Types a text into a column's filter cell and applies the filter row at once.
    void setFilterEntry(int column, const QString& text);
    // Sorting by the title markers (after the table was reopened).
    void reapplySorting();
    void setFooterTotals(const TGoodsTotals& totals);

    // The articles of the selected rows, in selection order; with no row selected the current row
    // becomes selected first.
    QList<qint64> selectedIds();
    // " 12, 40,": the ID text of every selected row (the current one when none is), each with a comma.
    QString SelectedIdList();

    // The colour of an order cell: yellow when the stock exactly covers a need, red when there is
    // something to order.
    enum class OrderColour { None, Covered, ToOrder };
    static OrderColour orderColour(const QVariant& sold, const QVariant& rest1, const QVariant& rest2);
    // The order column's title for the number of weeks ordered.
    void showOrderWeeks(int weeks);

    void restoreLayout(const QWidget* form);
    void saveLayout(const QWidget* form) const;

signals:
    void treeFocusRequested();
    void checkMarksCleared();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    bool addToWaybill();
    void clearCheckMarks();
    void showTotals();
    void orderCellStyle(int row, data::DatasetModel::CellStyle& style) const;

    std::shared_ptr<TGoodsGridGlobMenu> menu_;
    std::unique_ptr<TGoodsTotals> totals_;
    ViewMode mode_ = ViewMode::Catalogue;
};

}  // namespace goods
