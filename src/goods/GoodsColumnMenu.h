#pragma once

#include <QPoint>
#include <QString>

class QTableView;

namespace goods {

// The column menu of the goods grid (right click on the titles): the user shows and hides the
// columns; the choice is kept as "VisibleCols" under the grid's name. The check marks, the name and
// the order column are always shown.
namespace GoodsColumnMenu {

// Hides the columns the user hid.
void applyStored(QTableView& grid, const QString& key);
// Shows the menu; true when a column was shown or hidden.
bool exec(QTableView& grid, const QString& key, bool orderView, const QPoint& globalPos);

}  // namespace GoodsColumnMenu
}  // namespace goods
