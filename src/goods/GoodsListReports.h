#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Dataset;
}

namespace goods {

// A one-band list of goods as the stocktaking list and the goods list print it: a title and rows
// of columns, built from the catalogue's goods table at the moment of printing.
struct TGoodsListReport {
    QString title;
    QStringList captions;
    QStringList fields;
    std::vector<QStringList> rows;  // display texts

    // "Переучет в разделе …": every row of the table, or (selectedRows given) only the selected rows
    // in the order they were selected, numbered 1, 2, 3 …
    static TGoodsListReport stocktaking(data::Dataset& goods, const std::vector<int>* selectedRows,
                                        const QString& sectionsText);
    // "Список товаров  …": every row of the table.
    static TGoodsListReport goodsList(data::Dataset& goods, const QString& sectionsText);

    // Hands the list to the printer. Until the report engine is installed the user is told that
    // printing is not available yet; nothing pretends to have printed.
    void print() const;
};

}  // namespace goods
