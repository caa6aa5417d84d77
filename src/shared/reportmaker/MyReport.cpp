/*
 * Implements the shared base of code-built list reports. It keeps one report design behind a
 * shared pointer and rebuilds it from scratch through ClearReport. It adds the title band, the
 * page header and the column, data and footer bands, each placed relative to the one before.
 * Subclasses call ClearReport first and then the Add helpers from top to bottom, because each
 * band's top is read from the band already placed. Prepare and Preview page whatever design is
 * current; the export object is made on first use and follows the title.
 */
#include "shared/reportmaker/MyReport.h"

#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportViewer.h"
#include "shared/reportmaker/RepColumns.h"

namespace reportmaker {

TMyReport::TMyReport() : report_(std::make_shared<reportengine::Report>()) {}

TMyReport::~TMyReport() = default;

// The title is kept in three places: title_ for designs built later, the current design, and the
// export if one already exists. An export made later takes title_ in Export().
void TMyReport::SetTitle(const QString& title) {
    title_ = title;
    report_->title = title;
    if (export_) export_->SetName(title);
}

IFRExportPtr TMyReport::Export() {
    if (!export_) {
        export_ = NewFRExport();
        export_->SetName(title_);
    }
    return export_;
}

QString TMyReport::dateText() const {
    // A default, invalid printDate_ means no date was set, so the current date is printed, as day,
    // month and four-digit year joined by dots.
    return (printDate_.isValid() ? printDate_ : QDate::currentDate()).toString(QStringLiteral("dd.MM.yyyy"));
}

void TMyReport::ClearReport() {
    // A fresh design: a prepared report still shown keeps the old one alive.
    auto fresh = std::make_shared<reportengine::Report>();
    // Paper size and margins carry over into the fresh design, so page settings made before a
    // rebuild survive it; bands and sections do not.
    fresh->paperSize = report_->paperSize;
    fresh->margins = report_->margins;
    fresh->title = title_;
    report_ = std::move(fresh);
}

void TMyReport::AddTitleBand() {
    reportengine::Band band;
    band.kind = reportengine::BandKind::ReportTitle;
    band.name = QStringLiteral("ReportTitle1");
    band.top = 0;
    band.height = 50;
    reportengine::TextStyle titleStyle;
    titleStyle.fontSize = 10;
    titleStyle.bold = true;
    titleStyle.hAlign = reportengine::HAlign::Center;
    titleStyle.vAlign = reportengine::VAlign::Center;
    // Both memos start at the band's top-left corner: the title spans the whole page width, and
    // the date covers the first 70 units over it.
    band.addMemo(QRectF(0, 0, report_->pageWidth(), band.height), title_, titleStyle);
    reportengine::TextStyle dateStyle;
    dateStyle.fontSize = 8;
    band.addMemo(QRectF(0, 0, 70, 18), dateText(), dateStyle);
    report_->titleBand = std::move(band);
}

void TMyReport::AddPageHeader(const QString& text, bool onFirstPage) {
    reportengine::Band band;
    band.kind = reportengine::BandKind::PageHeader;
    band.name = QStringLiteral("PageHeader1");
    // The header sits 5 below the title band when one exists and at 0 otherwise, so AddTitleBand
    // must come first. With its band (top 0, height 50) the header top is 55.
    band.top = report_->titleBand ? report_->titleBand->top + report_->titleBand->height + 5 : 0;
    band.height = 25;
    band.printOnFirstPage = onFirstPage;
    const double width = report_->pageWidth();
    reportengine::TextStyle small;
    small.fontSize = 8;
    reportengine::TextStyle pageStyle = small;
    pageStyle.hAlign = reportengine::HAlign::Right;
    band.addMemo(QRectF(width - 50, 0, 50, 18), QStringLiteral("стр [PAGE#]"), pageStyle);
    band.addMemo(QRectF(0, 0, 70, 18), dateText(), small);
    reportengine::TextStyle headerStyle;
    headerStyle.fontSize = 7;
    headerStyle.hAlign = reportengine::HAlign::Center;
    // The text memo leaves 20 after the 70-wide date and 30 before the 50-wide page number. On a
    // page width of 500 it runs from 90 to 420, so it is 330 wide. On a page no wider than 170 its
    // width is held at 1 instead of going negative.
    const double left = 70 + 20;
    const double right = width - 50 - 30;
    band.addMemo(QRectF(left, 0, std::max(1.0, right - left), band.height), text, headerStyle);
    report_->pageHeader = std::move(band);
}

reportengine::PreparedReport TMyReport::Prepare() const {
    // Pages the design exactly as it stands; nothing is rebuilt here, so the design must already
    // have been built.
    return reportengine::prepareReport(report_);
}

void TMyReport::Preview() {
    const reportengine::PreparedReport prepared = Prepare();
    // The PDF callback captures this, so the report object must outlive the viewer's use of it.
    // Export() creates the export on the first click.
    reportengine::ReportViewer::instance().show(
        prepared, [this](const reportengine::PreparedReport& p) { Export()->ExportReport(p); });
}

void TMyReport::AddColumnBands(reportengine::DataSection& section, const TRepColumns& columns,
                               const data::Dataset* dataset, double headerTop, const QString& dataBand) {
    // Bands are laid out downwards: the header at headerTop, the data band 10 below the header's
    // bottom, and the footer 10 below the data band. With headerTop 100 and rows of 20, the data
    // band is at 130 and the footer at 160.
    reportengine::Band header;
    header.kind = reportengine::BandKind::ColumnHeader;
    header.name = QStringLiteral("Header1");
    header.reprintOnNewPage = true;
    // The header's height comes from the columns, so its top is set after building it, and the
    // data band's top after both.
    columns.BuildHeaderBand(header);
    header.top = headerTop;
    section.data.name = dataBand;
    columns.BuildDataBand(section.data, dataset);
    section.data.top = header.top + header.height + 10;
    section.data.stretch = true;  // a long name wraps instead of being cut
    section.header = std::move(header);
    reportengine::Band footer;
    footer.kind = reportengine::BandKind::Footer;
    footer.name = QStringLiteral("Footer1");
    footer.height = 20;
    footer.top = section.data.top + section.data.height + 10;
    section.footer = std::move(footer);
}

}  // namespace reportmaker
