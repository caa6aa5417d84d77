/*
 * Builds a one-list report design and previews it. The design holds a title band, a page header, a
 * spacer, and one data section with a column header, a data band and a footer. Vertical positions
 * are stacked downward from the bottom of the page header with fixed gaps.
 */
#include "reports/TOneBandReport.h"

#include "reports/ReportErrors.h"

namespace reports {

const report::Report& TOneBandReport::BuildReport() {
    ClearReport();
    report::Report& r = design();
    AddTitleBand();
    AddPageHeader(PageHeaderText, PageHeaderOnFirstPage);
    // For example, a page header at top 20 with height 30 ends at 50, so the spacer runs from 55
    // to 60 and the column header starts at 70.
    const double headerBottom = r.pageHeader->top + r.pageHeader->height;

    // A one-row spacer under the page header.
    report::DataSection spacer;
    spacer.data.name = QStringLiteral("Spacer1");
    spacer.data.top = headerBottom + 5;
    spacer.data.height = 5;
    spacer.rowCount = 1;
    r.sections.push_back(std::move(spacer));
    // Must match the spacer's top and height set above.
    const double spacerBottom = headerBottom + 5 + 5;

    // Without a dataset, no list section is built and ENoDataForReport is thrown instead.
    if (!dataset_) throw ENoDataForReport();

    report::DataSection list;
    list.dataset = dataset_;
    list.sourceName = QStringLiteral("frxDS1");
    list.printIfEmpty = true;  // an empty list still shows its headings
    report::Band header;
    header.kind = report::BandKind::ColumnHeader;
    header.name = QStringLiteral("Header1");
    // The column headings repeat on every page.
    header.reprintOnNewPage = true;
    columns_.BuildHeaderBand(header);
    header.top = spacerBottom + 10;
    list.header = std::move(header);
    list.data.name = QString::fromLatin1(kDataBand);
    columns_.BuildDataBand(list.data, dataset_);
    list.data.top = list.header->top + list.header->height + 10;
    list.data.stretch = true;  // a long name wraps instead of being cut
    report::Band footer;
    footer.kind = report::BandKind::Footer;
    footer.name = QStringLiteral("Footer1");
    footer.height = 20;
    // The footer is placed 10 below the data band's height as BuildDataBand set it.
    footer.top = list.data.top + list.data.height + 10;
    list.footer = std::move(footer);
    r.sections.push_back(std::move(list));
    return r;
}

// Rebuilds the design on each call, so the preview follows the current columns and dataset.
void TOneBandReport::ShowReport() {
    BuildReport();
    Preview();
}

}  // namespace reports
