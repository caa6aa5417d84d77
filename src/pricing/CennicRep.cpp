/*
 * Builds a printable sheet of price tags. The constructor copies the rows into an in-memory table
 * with the fields IDmark, edizm and price. build makes a report with one data band drawn from
 * TagGeometry, works out how many columns and rows fit a page, and places one band per record onto
 * the pages of the prepared report. PreviewTags and writePdf both work from that prepared report.
 * TagGeometry::layout is also used by the settings preview, so screen and paper share one layout.
 */
#include "pricing/CennicRep.h"

#include <QDate>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportViewer.h"
#include "shared/reportmaker/IFRExport.h"

namespace pricing {

namespace {

// A font without a point size prints at 10 points.
reportengine::TextStyle styleOf(const TMyFont& f, reportengine::HAlign h, reportengine::VAlign v) {
    reportengine::TextStyle s;
    s.family = f.Font.family();
    s.fontSize = f.Font.pointSizeF() > 0 ? f.Font.pointSizeF() : 10;
    s.bold = f.Font.bold();
    s.italic = f.Font.italic();
    s.underline = f.Font.underline();
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

const QString kLabel = QStringLiteral(" Цена за ");

}  // namespace

// Worked for h = 100: the name is 45 high starting at y 3, and the unit line starts at 51, 17
// high. The price starts at 71. The footer is max(8, 9) = 9 high at y 89, which leaves the price
// 18. max(1, …) keeps every rectangle at least 1 wide or high on very small tags. The unit takes
// the width from the label's right edge to 3 short of the tag's edge.
TagGeometry TagGeometry::layout(double w, double h, const QFont& labelFont) {
    TagGeometry g;
    g.frame = QRectF(0, 0, w, h);
    const double nameH = std::round(h * 0.45);
    g.name = QRectF(3, 3, std::max(1.0, w - 6), nameH);
    // The label's width is its text in its font, measured at the report's 96 units per inch.
    QFont f = labelFont;
    f.setPointSizeF(labelFont.pointSizeF() > 0 ? labelFont.pointSizeF() : 10);
    const QFontMetricsF fm(f);
    // horizontalAdvance is measured at the font's dpi. Scaling by 96 / fontDpi gives report units:
    // 120 at 144 dpi becomes 80.
    const double labelW = fm.horizontalAdvance(kLabel) * 96.0 / fm.fontDpi();
    const double unitTop = g.name.bottom() + 3;
    const double unitH = std::round(h * 0.17);
    g.label =
        QRectF(5, unitTop, std::min(labelW + 2 * reportengine::kMemoGapX + 4, std::max(1.0, w - 10)), unitH);
    g.unit = QRectF(g.label.right(), unitTop, std::max(1.0, w - g.label.right() - 3), unitH);
    const double priceTop = unitTop + unitH + 3;
    const double footerH = std::max(8.0, std::round(h * 0.09));
    g.footer = QRectF(3, h - 2 - footerH, std::max(1.0, w - 6), footerH);
    g.price = QRectF(3, priceTop, std::max(1.0, w - 6), std::max(1.0, g.footer.top() - priceTop));
    return g;
}

// The table is filled and put on its first row before build, which reads its record count.
TCennicRep::TCennicRep(const std::vector<TagRow>& rows, const TCennicSettings& settings,
                       const QString& footer)
    : table_(QStringLiteral("Cennic")) {
    table_.addField(QStringLiteral("IDmark"), data::FieldType::WideString, 300);
    table_.addField(QStringLiteral("edizm"), data::FieldType::WideString, 50);
    table_.addField(QStringLiteral("price"), data::FieldType::Float).setDisplayFormat(QStringLiteral("0.00"));
    table_.open();
    for (const TagRow& r : rows) table_.appendRow({r.IDmark, r.edizm, r.price});
    table_.first();
    build(settings, footer);
}

TCennicRep::~TCennicRep() = default;

// The 1e-6 keeps a division such as 3.9999999 from losing a whole column. Worked: a page of 190
// with tags of 60 and 5 wanted gives floor(3.17) = 3 columns. A width ≤ 0 or zero wanted gives 1.
int TCennicRep::columnsFor(double pageWidth, double tagWidth, int wanted) {
    // Tags never overlap: a sheet takes no more columns than fit side by side.
    const int fit = tagWidth > 0 ? int(std::floor(pageWidth / tagWidth + 1e-6)) : 1;
    return std::max(1, std::min(std::max(1, wanted), std::max(1, fit)));
}

// The row count is not taken from the settings: a page always gets as many rows as fit, and at
// least 1.
int TCennicRep::rowsFor(double pageHeight, double tagHeight) {
    return tagHeight > 0 ? std::max(1, int(std::floor(pageHeight / tagHeight + 1e-6))) : 1;
}

void TCennicRep::build(const TCennicSettings& s, const QString& footer) {
    using namespace reportengine;
    report_ = std::make_shared<Report>();
    report_->title = title();
    report_->margins = QMarginsF(mm(5), mm(10), mm(5), mm(10));
    // Converts stored pixels to report units at 96 per inch: 192 pixels stored at 120 ppi become
    // 153.6.
    const double ratio = 96.0 / s.pixelsPerInch;
    if (s.panel)
        tagSize_ = QSizeF(s.panel->width() * ratio, s.panel->height() * ratio);
    else
        tagSize_ = QSizeF(TCennicSettings::designSize());
    // A tag larger than the sheet is cut to the sheet.
    tagSize_ = QSizeF(std::min(tagSize_.width(), report_->pageWidth()),
                      std::min(tagSize_.height(), report_->pageHeight()));
    columns_ = columnsFor(report_->pageWidth(), tagSize_.width(), s.columns);
    rowsPerPage_ = rowsFor(report_->pageHeight(), tagSize_.height());

    const TagGeometry g = TagGeometry::layout(tagSize_.width(), tagSize_.height(), s.edizmFont.Font);
    DataSection section;
    section.dataset = &table_;
    section.sourceName = QStringLiteral("Cennic");
    Band& b = section.data;
    b.name = QStringLiteral("DetailBand1");
    b.height = tagSize_.height();
    b.addLine(0, 0, g.frame.width(), 0);
    b.addLine(0, g.frame.height(), g.frame.width(), g.frame.height());
    b.addLine(0, 0, 0, g.frame.height());
    b.addLine(g.frame.width(), 0, g.frame.width(), g.frame.height());
    b.addFieldMemo(g.name, QStringLiteral("IDmark"), styleOf(s.markFont, HAlign::Center, VAlign::Top));
    TextStyle label = styleOf(s.edizmFont, HAlign::Left, VAlign::Top);
    label.wordWrap = false;
    b.addMemo(g.label, kLabel, label);
    b.addFieldMemo(g.unit, QStringLiteral("edizm"), label);
    TextStyle price = styleOf(s.priceFont, HAlign::Center, VAlign::Center);
    price.wordWrap = false;
    b.addFieldMemo(g.price, QStringLiteral("price"), price);
    TextStyle small;
    small.family = s.markFont.Font.family();
    // The footer size is 60% of its height, turned from units into points by 72/96 and held
    // between 6 and 8. A footer 9 high gives 4.05, so it prints at 6 points.
    small.fontSize = std::clamp(g.footer.height() * 0.6 * 72 / 96, 6.0, 8.0);
    small.hAlign = HAlign::Center;
    small.wordWrap = false;
    b.addMemo(g.footer, footer, small);
    report_->sections.push_back(std::move(section));

    // Records are laid out left to right, then down, starting a new page every tagsPerPage. With 3
    // columns and 4 rows, record 13 opens page two and record 14 sits in row 0, column 1. x steps
    // by the page width divided by the columns, so when fewer columns are used than fit, tags are
    // spread by that width rather than by the tag's width.
    prepared_ = PreparedReport(report_);
    const Band* band = &report_->sections.front().data;
    const int count = table_.recordCount();
    const double colWidth = report_->pageWidth() / columns_;
    std::vector<PlacedBand>* page = nullptr;
    for (int i = 0; i < count; ++i) {
        const int onPage = i % tagsPerPage();
        if (onPage == 0) page = &prepared_.addPage();
        const int row = onPage / columns_;
        const int col = onPage % columns_;
        page->push_back(PlacedBand{
            band, &table_, i,
            QRectF(report_->margins.left() + col * colWidth, report_->margins.top() + row * tagSize_.height(),
                   tagSize_.width(), tagSize_.height())});
    }
}

// Export from the viewer goes through a fresh export object named with the report title.
void TCennicRep::PreviewTags() {
    reportengine::ReportViewer::instance().show(prepared_, [](const reportengine::PreparedReport& p) {
        reportmaker::IFRExportPtr e = reportmaker::NewFRExport();
        e->SetName(title());
        e->ExportReport(p);
    });
}

void TCennicRep::writePdf(const QString& path, const reportengine::PageProgress& progress) const {
    reportengine::writePdf(prepared_, path, title(), progress);
}

// The firm is trimmed. A blank firm leaves only the dd.MM.yyyy date; otherwise the date, three
// spaces and the firm.
QString TagFooter(const QString& ownFirm, const QDate& date) {
    const QString d = date.toString(QStringLiteral("dd.MM.yyyy"));
    return ownFirm.trimmed().isEmpty() ? d : d + QStringLiteral("   ") + ownFirm.trimmed();
}

}  // namespace pricing
