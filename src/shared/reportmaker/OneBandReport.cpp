/*
 * Builds the one-band list design afresh on every call: title, page header, a one-row spacer
 * section, then the dataset's column header, data and footer bands. ShowReport builds and then
 * previews, so each show reflects the current columns and dataset.
 */
#include "shared/reportmaker/OneBandReport.h"

#include "shared/reportmaker/ReportErrors.h"

namespace reportmaker {

const reportengine::Report& TOneBandReport::BuildReport() {
    ClearReport();
    reportengine::Report& r = design();
    AddTitleBand();
    AddPageHeader(PageHeaderText, PageHeaderOnFirstPage);
    // Depends on AddPageHeader having just set pageHeader; every top below is chained from its
    // bottom.
    const double headerBottom = r.pageHeader->top + r.pageHeader->height;

    // A one-row spacer under the page header.
    reportengine::DataSection spacer;
    spacer.data.name = QStringLiteral("Spacer1");
    spacer.data.top = headerBottom + 5;
    spacer.data.height = 5;
    spacer.rowCount = 1;
    r.sections.push_back(std::move(spacer));
    // The spacer's bottom is its top (header bottom + 5) plus its height of 5; the column header
    // then starts 10 lower.
    const double spacerBottom = headerBottom + 5 + 5;

    // The check comes after the title, header and spacer are already in the design, so a throw
    // leaves that partial design in place.
    if (!dataset_) throw ENoDataForReport();

    reportengine::DataSection list;
    list.dataset = dataset_;
    list.sourceName = QStringLiteral("frxDS1");
    list.printIfEmpty = true;  // an empty list still shows its headings
    AddColumnBands(list, columns_, dataset_, spacerBottom + 10, QString::fromLatin1(kDataBand));
    r.sections.push_back(std::move(list));
    return r;
}

void TOneBandReport::ShowReport() {
    BuildReport();
    Preview();
}

}  // namespace reportmaker
