#pragma once

#include "shared/reportmaker/MyReport.h"
#include "shared/reportmaker/RepColumns.h"

namespace data {
class Dataset;
}

namespace reportmaker {

// A list with one data band: title, page header, column headings and one line per row of the
// dataset (rows in the dataset's current order, read without moving its cursor).
class TOneBandReport : public TMyReport {
public:
    // The page header's text and whether it prints on the first page too.
    QString PageHeaderText;
    bool PageHeaderOnFirstPage = true;

    void SetDataSet(const data::Dataset* dataset) { dataset_ = dataset; }
    const data::Dataset* DataSet() const { return dataset_; }
    TRepColumn& AddColumn(const QString& caption, const QString& fieldName, reportengine::HAlign alignment,
                          const QString& displayFormat = {}, double width = 0) {
        return columns_.Add(caption, fieldName, alignment, displayFormat, width);
    }
    TRepColumns& Columns() { return columns_; }

    // Builds the design (raises ENoDataForReport without a dataset) and returns it.
    const reportengine::Report& BuildReport();
    // Builds the design and shows it in the preview.
    void ShowReport();

    // Band names of the design, for whoever inspects it.
    static constexpr const char* kDataBand = "MasterData1";

private:
    const data::Dataset* dataset_ = nullptr;
    TRepColumns columns_;
};

}  // namespace reportmaker
