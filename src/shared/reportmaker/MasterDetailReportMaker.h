#pragma once

#include <memory>

#include "shared/reportmaker/MyReport.h"
#include "shared/reportmaker/RepColumns.h"

namespace data {
class Dataset;
class MemTable;
}  // namespace data

namespace reportmaker {

// A master-detail list: for every master row a line of its master columns (underlined), then the
// column headings and the detail rows that belong to it. Both datasets are copied when handed in,
// so the report keeps its rows and cursors of its own.
class TMasterDetailReportMaker : public TMyReport {
public:
    TMasterDetailReportMaker();
    ~TMasterDetailReportMaker() override;

    // Keep a copy of an open dataset; a missing or closed one is ignored.
    void SetMasterDataSet(const data::Dataset* dataset);
    void SetDetailDataSet(const data::Dataset* dataset);
    // The link: detail rows whose field of this name equals the master row's (';' between several
    // names). Empty: every detail row under every master row.
    void SetMasterFields(const QString& fields) { masterFields_ = fields; }
    // Master columns print only their field.
    void AddMasterColumn(const QString& fieldName) { masterColumns_.Add(QString(), fieldName); }
    TRepColumn& AddDetailColumn(const QString& caption, const QString& fieldName,
                                reportengine::HAlign alignment, const QString& displayFormat = {},
                                double width = 0) {
        return detailColumns_.Add(caption, fieldName, alignment, displayFormat, width);
    }
    TRepColumns& MasterColumns() { return masterColumns_; }
    TRepColumns& DetailColumns() { return detailColumns_; }
    const data::Dataset* MasterCopy() const;
    const data::Dataset* DetailCopy() const;

    // Builds the design (raises ENoDataForReport when a copy is missing) and returns it.
    const reportengine::Report& BuildReport();
    void ShowReport();

    // A copy of a dataset's fields (as plain data fields) and of its rows in their current order,
    // positioned on the first row.
    static std::unique_ptr<data::MemTable> CopyDataSet(const data::Dataset& source);

private:
    std::unique_ptr<data::MemTable> master_;
    std::unique_ptr<data::MemTable> detail_;
    QString masterFields_;
    TRepColumns masterColumns_;
    TRepColumns detailColumns_;
};

}  // namespace reportmaker
