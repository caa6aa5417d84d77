/*
 * Builds one of two printed layouts over the rows of ZakazExlExport and lays the rows out into
 * pages itself. The constructor opens the table, sets its number formats and calls one build
 * method. That method fills the report's title, header or footer bands and three data bands
 * (section heading, article line, blank separator), keeps pointers to those bands and ends by
 * calling flow. flow walks the rows, picks a band for each, and places it in the current column
 * and page. Preview and writePdf use only the pages flow prepared.
 */
#include "pricing/ExportReports.h"

#include <QLocale>

#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportViewer.h"
#include "platform/sql/Connection.h"
#include "shared/reportmaker/IFRExport.h"

namespace pricing {

using namespace reportengine;

namespace {

// The one text style every memo uses: Arial at the given size, with bold, italic and horizontal
// alignment chosen per call.
TextStyle style(double size, bool bold = false, bool italic = false, HAlign h = HAlign::Left) {
    TextStyle s;
    s.family = QStringLiteral("Arial");
    s.fontSize = size;
    s.bold = bold;
    s.italic = italic;
    s.hAlign = h;
    return s;
}

}  // namespace

TExportReport::TExportReport(const sql::ConnectionPtr& conn, Kind kind, const QString& ownFirmLine,
                             const QDate& date)
    : kind_(kind), table_(QStringLiteral("ZakazTable")) {
    table_.setConnection(conn);
    table_.setSql(QStringLiteral("select * from ZakazExlExport order by id;"));
    table_.open();
    table_.field(QStringLiteral("zak")).setDisplayFormat(QStringLiteral("0.00"));
    // The need and stock columns get a format only when the table has them, so the table still
    // opens without those columns.
    if (table_.findField(QStringLiteral("sold")))
        table_.field(QStringLiteral("sold")).setDisplayFormat(QStringLiteral("0.####"));
    if (table_.findField(QStringLiteral("rest")))
        table_.field(QStringLiteral("rest")).setDisplayFormat(QStringLiteral("0.####"));
    // The report must exist before either build method runs, because both fill it and then call
    // flow, which reads it.
    report_ = std::make_shared<Report>();
    if (kind == Kind::PriceList)
        buildPriceList(ownFirmLine, date);
    else
        buildOrderList(ownFirmLine, date);
}

TExportReport::~TExportReport() = default;

QString TExportReport::title() const {
    return kind_ == Kind::PriceList ? QStringLiteral("Прайс-лист") : QStringLiteral("Список заказа");
}

// True when no row has a mark and no row has a non-empty tname; a table with no rows at all is
// also empty.
bool TExportReport::isEmpty() const {
    // Only separator rows: no section had anything to list.
    const int c = table_.field(QStringLiteral("tname")).index();
    const int m = table_.field(QStringLiteral("mark")).index();
    for (int r = 0; r < table_.recordCount(); ++r)
        if (!table_.valueAt(r, m).isNull() || !table_.valueAt(r, c).toString().isEmpty()) return false;
    return true;
}

void TExportReport::buildPriceList(const QString& ownFirmLine, const QDate& date) {
    Report& r = *report_;
    r.title = title();
    // A right margin as on the left: most printers cannot print to the paper's edge.
    r.margins = QMarginsF(mm(5), mm(10), mm(5), mm(10));
    // Two columns share the printable width; colW sizes the memos inside one band, and flow uses
    // the same half width to offset the second column.
    const double colW = r.pageWidth() / 2;

    Band titleBand;
    titleBand.kind = BandKind::ReportTitle;
    titleBand.height = 28;
    titleBand.addMemo(QRectF(0, 2, r.pageWidth(), 24), title(), style(12, true, false, HAlign::Center));
    r.titleBand = std::move(titleBand);

    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 22;
    const double right = r.pageWidth();
    header.addMemo(QRectF(4, 2, 66, 16),
                   QLocale(QLocale::Russian).toString(date, QStringLiteral("dd.MM.yyyy")), style(8));
    TextStyle firm = style(8, true, false, HAlign::Center);
    firm.wordWrap = false;
    // The firm line fills the gap between the date (4 to 70) and the page number (right−50 to
    // right−2), leaving 2 on each side; with wrapping off it stays on one line.
    header.addMemo(QRectF(72, 2, right - 72 - 52, 16), ownFirmLine, firm);
    header.addMemo(QRectF(right - 50, 2, 48, 16), QStringLiteral("стр [PAGE#]"),
                   style(8, false, false, HAlign::Right));
    header.addLine(0, 20, right, 20, 0.7);
    r.pageHeader = std::move(header);

    DataSection s;
    s.dataset = &table_;
    s.sourceName = QStringLiteral("ZakazTable");
    s.data.name = QStringLiteral("Section");
    s.data.height = 22;
    s.data.addFieldMemo(QRectF(4, 4, colW - 14, 17), QStringLiteral("tname"), style(10, true, true));
    DataSection a;
    a.dataset = &table_;
    a.data.name = QStringLiteral("Article");
    a.data.height = 15;
    a.data.stretch = true;
    const double priceW = 58;
    // The name ends at colW−6−priceW, exactly where the price starts, and the price ends at
    // colW−6; the name has no right frame because the price's left frame closes the cell.
    Memo& name = a.data.addFieldMemo(QRectF(4, 0, colW - 10 - priceW, 15), QStringLiteral("mark"), style(8));
    name.frame = FrameLeft | FrameTop | FrameBottom;
    name.frameWidth = 0.6;
    Memo& price = a.data.addFieldMemo(QRectF(colW - 6 - priceW, 0, priceW, 15), QStringLiteral("zak"),
                                      style(8, false, false, HAlign::Right));
    price.frame = FrameAll;
    price.frameWidth = 0.6;
    DataSection blank;
    blank.dataset = &table_;
    blank.data.name = QStringLiteral("Blank");
    blank.data.height = 10;
    // The order section, article, blank is fixed here; the band pointers are taken only after this
    // assignment, and they stay valid only while r.sections is not resized.
    r.sections = {std::move(s), std::move(a), std::move(blank)};
    sectionBand_ = &r.sections[0].data;
    articleBand_ = &r.sections[1].data;
    blankBand_ = &r.sections[2].data;
    // Two columns and no column header for the price list.
    flow(2, nullptr);
}

void TExportReport::buildOrderList(const QString& ownFirmLine, const QDate& date) {
    Report& r = *report_;
    r.title = title();
    const double w = r.pageWidth();
    Band titleBand;
    titleBand.kind = BandKind::ReportTitle;
    titleBand.height = 44;
    titleBand.addMemo(QRectF(0, 2, w, 22),
                      title() + QStringLiteral(" от ") +
                          QLocale(QLocale::Russian).toString(date, QStringLiteral("dd.MM.yyyy")),
                      style(12, true, false, HAlign::Center));
    titleBand.addMemo(QRectF(0, 24, w, 16), ownFirmLine, style(8, true, false, HAlign::Center));
    r.titleBand = std::move(titleBand);
    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 18;
    footer.addMemo(QRectF(0, 2, w, 14), QStringLiteral("стр [PAGE#] из [TOTALPAGES#]"),
                   style(8, false, false, HAlign::Right));
    r.pageFooter = std::move(footer);

    // name | catalogue number | stock | need | purchase price
    const double cols[] = {0, w * 0.50, w * 0.68, w * 0.78, w * 0.88, w};
    const QString titles[] = {QStringLiteral("название"), QStringLiteral("номер по каталогу"),
                              QStringLiteral("остаток"), QStringLiteral("заказ"), QStringLiteral("закупка")};
    const QString fields[] = {QStringLiteral("mark"), QStringLiteral("catnomer"), QStringLiteral("rest"),
                              QStringLiteral("sold"), QStringLiteral("zak")};
    Band head;
    head.kind = BandKind::ColumnHeader;
    head.height = 18;
    DataSection a;
    a.dataset = &table_;
    a.data.name = QStringLiteral("Article");
    a.data.height = 16;
    a.data.stretch = true;
    for (int i = 0; i < 5; ++i) {
        const QRectF cell(cols[i], 0, cols[i + 1] - cols[i], 18);
        Memo& t = head.addMemo(cell, titles[i], style(8, true, false, HAlign::Center));
        t.frame = FrameAll;
        t.frameWidth = 0.6;
        Memo& m = a.data.addFieldMemo(QRectF(cols[i], 0, cols[i + 1] - cols[i], 16), fields[i],
                                      style(8, false, false, i < 2 ? HAlign::Left : HAlign::Right));
        m.frame = FrameAll;
        m.frameWidth = 0.6;
    }
    DataSection s;
    s.dataset = &table_;
    s.data.name = QStringLiteral("Section");
    s.data.height = 20;
    s.data.addFieldMemo(QRectF(2, 3, w - 4, 16), QStringLiteral("tname"), style(10, true, true));
    DataSection blank;
    blank.dataset = &table_;
    blank.data.name = QStringLiteral("Blank");
    blank.data.height = 8;
    // The header is kept on the section so that its address can be passed to flow, which repeats
    // it on every page.
    s.header = std::move(head);
    r.sections = {std::move(s), std::move(a), std::move(blank)};
    sectionBand_ = &r.sections[0].data;
    articleBand_ = &r.sections[1].data;
    blankBand_ = &r.sections[2].data;
    // One column, with the column header repeated at the top of each page.
    flow(1, &*r.sections[0].header);
}

void TExportReport::flow(int columns, const Band* columnHeader) {
    const Report& r = *report_;
    // The pages are rebuilt from report_ on every call, so earlier pages are discarded.
    prepared_ = PreparedReport(report_);
    const int n = table_.recordCount();
    // An empty table returns before the first page, so prepared_ then has no pages and writePdf
    // raises.
    if (isEmpty()) return;  // an empty export prints no page
    const int cName = table_.field(QStringLiteral("tname")).index();
    const int cMark = table_.field(QStringLiteral("mark")).index();
    const double colW = r.pageWidth() / columns;
    // The lowest y any band may reach: the paper height less the bottom margin and the footer,
    // which is itself placed at this y.
    const double bottom =
        r.paperSize.height() - r.margins.bottom() - (r.pageFooter ? r.pageFooter->height : 0);
    std::vector<PlacedBand>* page = nullptr;
    double contentTop = 0;
    double y = 0;
    int column = 0;
    // The title band goes on the first page only; the page header goes on every page except where
    // a first page must not show it; the column header and the footer go on every page. Content
    // then starts below these bands, in column 0.
    auto newPage = [&] {
        page = &prepared_.addPage();
        double top = r.margins.top();
        const bool first = prepared_.pageCount() == 1;
        if (first && r.titleBand) {
            page->push_back({&*r.titleBand, nullptr, -1,
                             QRectF(r.margins.left(), top, r.pageWidth(), r.titleBand->height)});
            top += r.titleBand->height;
        }
        if (r.pageHeader && (!first || r.pageHeader->printOnFirstPage)) {
            page->push_back({&*r.pageHeader, nullptr, -1,
                             QRectF(r.margins.left(), top, r.pageWidth(), r.pageHeader->height)});
            top += r.pageHeader->height;
        }
        if (columnHeader) {
            page->push_back({columnHeader, nullptr, -1,
                             QRectF(r.margins.left(), top, r.pageWidth(), columnHeader->height)});
            top += columnHeader->height;
        }
        if (r.pageFooter)
            page->push_back({&*r.pageFooter, nullptr, -1,
                             QRectF(r.margins.left(), bottom, r.pageWidth(), r.pageFooter->height)});
        contentTop = y = top;
        column = 0;
    };
    newPage();
    for (int row = 0; row < n; ++row) {
        // A row with a mark is an article, otherwise a non-empty tname makes it a section heading,
        // and anything else is a blank separator.
        const Band* band = !table_.valueAt(row, cMark).isNull()               ? articleBand_
                           : !table_.valueAt(row, cName).toString().isEmpty() ? sectionBand_
                                                                              : blankBand_;
        const double h = bandHeight(*band, &table_, row);
        // A band that does not fit moves to the next column or, after the last column, to a new
        // page. With two columns, the first overflow goes to column 1 at contentTop and the second
        // opens a page. The y > contentTop test places a band taller than a whole column at the
        // top instead of moving it on forever.
        if (y + h > bottom && y > contentTop) {
            if (++column >= columns) {
                newPage();
            } else {
                y = contentTop;
            }
        }
        // A blank line at the top of a column would only push the list down.
        if (band == blankBand_ && y == contentTop) continue;
        // Each band takes the full column width, shifted right by column × colW from the left
        // margin.
        page->push_back({band, &table_, row, QRectF(r.margins.left() + column * colW, y, colW, h)});
        y += h;
    }
}

void TExportReport::Preview() {
    const QString name = title();
    // The callback captures the title by value, not this, and exports whatever pages the viewer
    // shows through the FR export.
    ReportViewer::instance().show(prepared_, [name](const PreparedReport& p) {
        reportmaker::IFRExportPtr e = reportmaker::NewFRExport();
        e->SetName(name);
        e->ExportReport(p);
    });
}

void TExportReport::writePdf(const QString& path, const PageProgress& progress) const {
    // Raises EReportError when flow placed no page, which happens for an empty export.
    if (prepared_.pageCount() == 0) throw EReportError(QStringLiteral("Нет данных для отчета"));
    reportengine::writePdf(prepared_, path, title(), progress);
}

}  // namespace pricing
