#pragma once

#include <QString>
#include <Qt>

namespace data {

// One column of a grid over a dataset: which field it shows and how. Every member has a default, so
// a window lists only what differs ({.field = "price", .title = "цена", .width = 52}).
struct GridColumn {
    enum class Kind {
        Value,      // the field's value, edited in a cell editor (a lookup column by its key)
        RowNumber,  // the row's position in the current order, "*" for a row being inserted
        CheckMark,  // a Yes/No field shown as a mark and turned over by a click on the cell
    };

    QString field{};
    QString title{};  // empty: the field's label
    Kind kind = Kind::Value;
    int width = 0;                 // 0: the grid's default; with fitted widths, the column's share
    int minimumWidth = 0;          // fitted widths never go below it (nor below the title and footer)
    Qt::Alignment alignment = {};  // empty: by the field's type
    bool readOnly = false;
    bool filterCell = true;   // has an entry in the filter row
    bool fixedWidth = false;  // keeps its width when the widths are fitted
    QString displayFormat{};  // for a field that has none ("0.00 %")
    QString titleToolTip{};
    QString footerToolTip{};
};

}  // namespace data
