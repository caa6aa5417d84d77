/*
 * Builds a master-detail report from memory copies of two datasets. SetMasterDataSet and
 * SetDetailDataSet copy the source rows when called, so later changes to the sources do not reach
 * the report. BuildReport lays out the title, the page header, a master band and a detail band
 * linked by the master fields. ShowReport builds the report and then previews it.
 */
#include "shared/reportmaker/MasterDetailReportMaker.h"

#include "platform/data/MemTable.h"
#include "shared/reportmaker/ReportErrors.h"

namespace reportmaker {

TMasterDetailReportMaker::TMasterDetailReportMaker() = default;
TMasterDetailReportMaker::~TMasterDetailReportMaker() = default;

std::unique_ptr<data::MemTable> TMasterDetailReportMaker::CopyDataSet(const data::Dataset& source) {
    // The copy is named after the source with "Copy" added, for example "Goods" becomes
    // "GoodsCopy".
    auto copy = std::make_unique<data::MemTable>(source.name() + QStringLiteral("Copy"));
    for (const auto& f : source.fields()) {
        const data::FieldType type =
            f->type() == data::FieldType::AutoInc ? data::FieldType::LargeInt : f->type();
        data::Field& c = copy->addField(f->name(), type, f->size());
        c.setDisplayFormat(f->displayFormat());
        c.setDisplayLabel(f->displayLabel());
    }
    copy->open();
    // Controls stay disabled while rows are appended. The copy is then left on its first row.
    copy->disableControls();
    const int n = source.fieldCount();
    for (int row = 0; row < source.recordCount(); ++row) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) values << source.valueAt(row, i);
        copy->appendRow(values);
    }
    copy->enableControls();
    copy->first();
    return copy;
}

void TMasterDetailReportMaker::SetMasterDataSet(const data::Dataset* dataset) {
    // A null or inactive dataset keeps the previous copy, if there is one.
    if (dataset && dataset->isActive()) master_ = CopyDataSet(*dataset);
}

void TMasterDetailReportMaker::SetDetailDataSet(const data::Dataset* dataset) {
    if (dataset && dataset->isActive()) detail_ = CopyDataSet(*dataset);
}

const data::Dataset* TMasterDetailReportMaker::MasterCopy() const {
    return master_.get();
}
const data::Dataset* TMasterDetailReportMaker::DetailCopy() const {
    return detail_.get();
}

const reportengine::Report& TMasterDetailReportMaker::BuildReport() {
    ClearReport();
    reportengine::Report& r = design();
    AddTitleBand();
    AddPageHeader(QString(), false);
    // The title band and page header are already added when a missing copy raises
    // ENoDataForReport.
    if (!master_ || !detail_) throw ENoDataForReport();

    // The detail copy stands on the first detail row of the master's current row, as the link puts it.
    if (!masterFields_.isEmpty() && master_->recordCount() > 0) {
        const QStringList names = masterFields_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVariantList values;
        for (const QString& n : names) values << master_->value(n.trimmed());
        // With masterFields "idnakl", the master's current idnakl value is looked up in the detail
        // copy. If no row matches, the detail copy keeps its position.
        const int row = detail_->findRow(names.join(QLatin1Char(';')), values);
        if (row >= 0) detail_->moveTo(row);
    }

    reportengine::DataSection master;
    master.dataset = master_.get();
    master.sourceName = QStringLiteral("MasterDataSet1");
    master.data.name = QStringLiteral("MasterData1");
    // The master band starts 5 below the page header's bottom and is 40 high. Each field memo
    // starts 10 from the left, 20 wide, and then sizes itself to its text.
    master.data.top = r.pageHeader->top + r.pageHeader->height + 5;
    master.data.height = 40;
    reportengine::TextStyle masterStyle;
    masterStyle.fontSize = 9;
    masterStyle.underline = true;
    masterStyle.vAlign = reportengine::VAlign::Center;
    masterStyle.wordWrap = false;
    for (const TRepColumn& c : masterColumns_) {
        reportengine::Memo& m =
            master.data.addFieldMemo(QRectF(10, 0, 20, master.data.height), c.FieldName, masterStyle);
        m.autoWidth = true;
    }

    reportengine::DataSection detail;
    detail.dataset = detail_.get();
    detail.sourceName = QStringLiteral("DetailDataSet1");
    detail.masterFields = masterFields_;
    // The same field list serves as both master and detail keys, so both datasets must name these
    // fields alike.
    detail.detailFields = masterFields_;
    // The detail bands start 10 below the master band.
    AddColumnBands(detail, detailColumns_, detail_.get(), master.data.top + master.data.height + 10,
                   QStringLiteral("DetailData1"));
    master.details.push_back(std::move(detail));
    r.sections.push_back(std::move(master));
    return r;
}

void TMasterDetailReportMaker::ShowReport() {
    BuildReport();
    Preview();
}

}  // namespace reportmaker
