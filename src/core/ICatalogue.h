#pragma once

#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace data {
class Dataset;
}
namespace sql {
class Connection;
using ConnectionPtr = std::shared_ptr<Connection>;
}  // namespace sql

// What the pricing work (price changes, order planning, tags, the price list) needs of the open goods
// catalogue. The goods module installs it in TModuleSeams while the window exists.
class ICatalogue {
public:
    virtual ~ICatalogue() = default;
    // The window, as the owner of dialogs and previews opened from it.
    virtual QWidget* catalogueWindow() = 0;
    virtual sql::ConnectionPtr catalogueConnection() = 0;
    // The goods list the grid shows (its current sections, filter and order); null before start-up.
    virtual data::Dataset* goodsList() = 0;
    virtual bool isOrderView() const = 0;
    // The articles of the selected rows in selection order; with no row selected the current row
    // becomes selected first. Empty for an empty list.
    virtual QList<qint64> selectedOrCurrentIds() = 0;
    virtual void clearRowSelection() = 0;
    // The sections selected in the tree, in selection order (-1: " Все товары").
    virtual QList<int> selectedSectionIds() const = 0;
    // "Округлять" of the menu "Наценка".
    virtual bool roundPrices() const = 0;
    // The goods were changed behind the list: read it again on the same row, recompute the totals and
    // tell the rest of the program.
    virtual void goodsChangedBehind() = 0;
    // The order column's title and the toolbar's radio item for the number of weeks.
    virtual void showOrderWeeks(int weeks) = 0;
};
