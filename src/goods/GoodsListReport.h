#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace data {
class Dataset;
class MemTable;
}  // namespace data
namespace reportmaker {
class TOneBandReport;
}

namespace goods {

// The goods list and the stocktaking list of the catalogue: one-band list reports made on the
// catalogue's goods table at the moment of printing (or, for the selected rows, on a temporary
// in-memory table of them).
class TGoodsListReport {
public:
    TGoodsListReport();
    ~TGoodsListReport();
    TGoodsListReport(TGoodsListReport&&) noexcept;
    TGoodsListReport& operator=(TGoodsListReport&&) noexcept;

    // "Переучет в разделе …": every row of the table, or (selectedRows given) only the selected rows
    // in the order they were selected, numbered 1, 2, 3 …
    static TGoodsListReport stocktaking(data::Dataset& goods, const std::vector<int>* selectedRows,
                                        const QString& sectionsText);
    // "Список товаров  …": every row of the table.
    static TGoodsListReport goodsList(data::Dataset& goods, const QString& sectionsText);

    QString title() const;
    reportmaker::TOneBandReport& report() { return *report_; }
    // The dataset the list prints: the goods table or the table of the selected rows.
    const data::Dataset* data() const;
    // The texts the list prints, row by row, column by column.
    std::vector<QStringList> rows() const;

    // Builds the report and shows it in the preview (print and PDF export from there).
    void print();

private:
    std::unique_ptr<data::MemTable> selection_;
    std::unique_ptr<reportmaker::TOneBandReport> report_;
};

}  // namespace goods
