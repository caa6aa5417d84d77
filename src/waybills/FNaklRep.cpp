/*
 * Builds the printable layout of an internal waybill as a report object, from a lines dataset and
 * a header record. The title band on the first page shows the number, kind, date and counterparty.
 * Later pages get a page header with the same data and a page counter. A data section bound to the
 * dataset repeats its column header on every page and prints one framed row per line. Column
 * positions all come from one width table through colLeft, so headers, rows and summary stay
 * aligned. The summary band's total is summed from the dataset's onsum values while Build runs,
 * not by the report engine.
 */
#include "waybills/FNaklRep.h"

#include "platform/data/Dataset.h"

namespace waybills {

using reportengine::mm;

namespace {

// Columns: №, code and name, unit, quantity, price, sum (190 mm in all).
constexpr double kCols[] = {10, 106, 14, 18, 20, 22};
// The code field takes the start of the name column; the name moves right by as much.
constexpr double kCodeWidth = 10.6;
// The code cell ends 10.6 mm into the column and the name cell starts at 12.7 mm, leaving a 2.1 mm
// gap with no frame of its own; the two lines drawn in the row band close the top and bottom edges
// across it.
constexpr double kNameShift = 12.7;

// The left edge of column i is the sum of the widths before it. For example, colLeft(3) is 10 +
// 106 + 14 = 130 mm and colLeft(0) is 0.
double colLeft(int i) {
    double x = 0;
    for (int k = 0; k < i; ++k) x += kCols[k];
    return mm(x);
}

// Every memo starts vertically centred; the data row's fields switch to top alignment afterwards.
reportengine::TextStyle style(double size, bool bold = false,
                              reportengine::HAlign align = reportengine::HAlign::Left) {
    reportengine::TextStyle s;
    s.fontSize = size;
    s.bold = bold;
    s.hAlign = align;
    s.vAlign = reportengine::VAlign::Center;
    return s;
}

}  // namespace

std::shared_ptr<reportengine::Report> TFNaklRep::Build(const data::Dataset& lines, const NaklRepHeader& h) {
    using namespace reportengine;
    auto r = std::make_shared<Report>();
    r->title = QStringLiteral("Накладная");
    // The rightmost memo of each band takes the width left over from its left edge, so it ends at
    // the right edge of the page's width.
    const double width = r->pageWidth();

    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = mm(24);
    title.addMemo(QRectF(0, 0, mm(70), mm(7)), QStringLiteral("Накладная № ") + h.number, style(12, true));
    TextStyle kind = style(12, true);
    kind.italic = true;
    kind.underline = true;
    title.addMemo(QRectF(mm(75), 0, mm(75), mm(7)), h.kind, kind);
    title.addMemo(QRectF(mm(150), 0, width - mm(150), mm(7)), h.date, style(8, true, HAlign::Right));
    TextStyle line = style(9, true);
    line.wordWrap = true;
    // The counterparty line sits 9 mm down and is 12 mm tall with word wrap, so a long text can
    // wrap inside the 24 mm title band.
    title.addMemo(QRectF(0, mm(9), width, mm(12)), h.counterparty, line);
    r->titleBand = std::move(title);

    Band header;
    header.kind = BandKind::PageHeader;
    // The first page already carries the number, kind and date in the title band.
    header.printOnFirstPage = false;
    header.height = mm(7);
    header.addMemo(QRectF(0, 0, mm(60), mm(5)), QStringLiteral("Накладная № ") + h.number, style(8, true));
    header.addMemo(QRectF(mm(60), 0, mm(60), mm(5)), h.kind, style(8, true));
    header.addMemo(QRectF(mm(120), 0, mm(40), mm(5)), h.date, style(8));
    header.addMemo(QRectF(mm(160), 0, width - mm(160), mm(5)), QStringLiteral("стр [PAGE#]"),
                   style(8, false, HAlign::Right));
    r->pageHeader = std::move(header);

    DataSection s;
    s.dataset = &lines;
    // A waybill with no lines still prints its title, column header and a summary of 0,00.
    s.printIfEmpty = true;
    Band cols;
    cols.kind = BandKind::ColumnHeader;
    cols.reprintOnNewPage = true;
    cols.height = mm(6);
    const char* titles[] = {"№", "название", "ед.изм", "кол-во", "цена", "сумма"};
    // The header cells use the same widths as the data row, so each title sits over its field.
    for (int i = 0; i < 6; ++i) {
        Memo& m = cols.addMemo(QRectF(colLeft(i), 0, mm(kCols[i]), mm(6)), QString::fromUtf8(titles[i]),
                               style(9, true, HAlign::Center));
        m.frame = FrameAll;
    }
    s.header = std::move(cols);

    Band row;
    row.kind = BandKind::Data;
    row.height = mm(5);
    row.stretch = true;
    // Binds a memo to the named dataset field, top-aligned with the given frame sides, and returns
    // it for further changes.
    auto field = [&](double left, double w, const QString& name, HAlign align, int frame) -> Memo& {
        Memo& m = row.addFieldMemo(QRectF(left, 0, w, mm(5)), name, style(9, false, align));
        m.style.vAlign = VAlign::Top;
        m.frame = frame;
        return m;
    };
    field(colLeft(0), mm(kCols[0]), QStringLiteral("recnomer"), HAlign::Right, FrameAll);
    // The code sits where the name starts, right-aligned, with the name's font, top and height.
    field(colLeft(1), mm(kCodeWidth), QStringLiteral("idlookup"), HAlign::Right,
          FrameLeft | FrameTop | FrameBottom);
    // The name cell is 106 - 12.7 = 93.3 mm wide, so it still ends at the column's right edge, 116
    // mm from the left.
    field(colLeft(1) + mm(kNameShift), mm(kCols[1] - kNameShift), QStringLiteral("idgoodslookup"),
          HAlign::Left, FrameTop | FrameRight | FrameBottom);
    // The code has no right frame and the name no left frame; these two lines draw the top and
    // bottom edges across the gap, so code and name read as one framed cell.
    row.addLine(colLeft(1) + mm(kCodeWidth), 0, colLeft(1) + mm(kNameShift), 0, 1);
    row.addLine(colLeft(1) + mm(kCodeWidth), mm(5), colLeft(1) + mm(kNameShift), mm(5), 1);
    field(colLeft(2), mm(kCols[2]), QStringLiteral("edizm"), HAlign::Center, FrameAll);
    field(colLeft(3), mm(kCols[3]), QStringLiteral("amount"), HAlign::Right, FrameAll);
    field(colLeft(4), mm(kCols[4]), QStringLiteral("price"), HAlign::Right, FrameAll);
    field(colLeft(5), mm(kCols[5]), QStringLiteral("onsum"), HAlign::Right, FrameAll);
    s.data = std::move(row);
    r->sections.push_back(std::move(s));

    double total = 0;
    if (const data::Field* f = lines.findField(QStringLiteral("onsum")))
        for (int i = 0; i < lines.recordCount(); ++i) total += lines.valueAt(i, f->index()).toDouble();
    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = mm(8);
    // The label spans the quantity and price columns, from 130 mm over 38 mm, and ends where the
    // sum column begins at 168 mm.
    summary.addMemo(QRectF(colLeft(3), mm(1), mm(kCols[3] + kCols[4]), mm(6)), QStringLiteral("На сумму"),
                    style(9, true, HAlign::Right));
    // Two decimals with a decimal comma and no grouping: 1234.5 becomes "1234.50", then "1234,50".
    summary.addMemo(QRectF(colLeft(5), mm(1), mm(kCols[5]), mm(6)),
                    QString::number(total, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')),
                    style(9, true, HAlign::Right));
    r->summary = std::move(summary);
    return r;
}

}  // namespace waybills
