/*
 * Paints a prepared report's pages onto any paint device, drawing each page's placed texts and
 * lines in report units. paintPages scales the painter by the device's logical dpi over
 * kPixelsPerInch and asks a callback for each page break. writePdf and printReport set up the
 * device (a PDF writer into a save file, or a printer with its page range) and call paintPages.
 * pageLayout turns the report's paper size into a millimetre page with no margins.
 */
#include "platform/report/ReportPainter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "platform/report/ReportText.h"

namespace report {

namespace {

// The font for painting: sized so that, on a device of this resolution and with the painter scaled
// to report units, it has the size the layout measured.
QFont paintFont(const TextStyle& style, const QPaintDevice* device) {
    QFont f = ReportText::font(style);
    // The painter is already scaled by dpi / kPixelsPerInch, so the point size is divided by that
    // factor. At a dpi twice kPixelsPerInch the size halves, and the text comes out at its
    // measured size. Without a device the factor is one.
    const int dpi = device ? device->logicalDpiY() : int(kPixelsPerInch);
    f.setPointSizeF(style.fontSize * kPixelsPerInch / dpi);
    return f;
}

void drawJustified(QPainter& p, const QRectF& lineRect, const QString& line) {
    // Splitting on blanks and skipping empty parts makes runs of blanks count as one gap; a line
    // with fewer than two words is drawn left-aligned.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        p.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, line);
        return;
    }
    const QFontMetricsF fm(p.font(), p.device());
    double total = 0;
    for (const QString& w : words) total += fm.horizontalAdvance(w);
    // Spare width is shared among the gaps but never made narrower than one blank. Example: width
    // 100 and words 20, 30 and 10 give (100 − 60) / 2 = 20 per gap. Words too wide for the line
    // get blank-width gaps and run past the right edge.
    const double gap = std::max(fm.horizontalAdvance(QLatin1Char(' ')),
                                (lineRect.width() - total) / double(words.size() - 1));
    double x = lineRect.left();
    for (const QString& w : words) {
        const double wd = fm.horizontalAdvance(w);
        // Each word's rect is one unit wider than its advance and unclipped, so rounding does not
        // cut its last glyph.
        p.drawText(QRectF(x, lineRect.top(), wd + 1, lineRect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, w);
        x += wd + gap;
    }
}

void drawText(QPainter& p, const PlacedText& t) {
    const QRectF& r = t.rect;
    // No lines, or one empty line, skips the text, but the frame below is still drawn.
    if (!t.lines.isEmpty() && !(t.lines.size() == 1 && t.lines.front().isEmpty())) {
        p.setFont(paintFont(t.style, p.device()));
        const double lh = ReportText::lineHeight(t.style);
        const double block = lh * t.lines.size();
        // Top alignment and bottom alignment keep kMemoGapY from the edge; centring splits the
        // spare height evenly and ignores the gap.
        double top = r.top() + kMemoGapY;
        if (t.style.vAlign == VAlign::Center) top = r.top() + (r.height() - block) / 2;
        if (t.style.vAlign == VAlign::Bottom) top = r.bottom() - kMemoGapY - block;
        int h = Qt::AlignLeft;
        if (t.style.hAlign == HAlign::Right) h = Qt::AlignRight;
        if (t.style.hAlign == HAlign::Center) h = Qt::AlignHCenter;
        // Only text that does not wrap is clipped to its rect, inside a save/restore so the clip
        // does not outlast this text.
        const bool clip = !t.style.wordWrap;
        if (clip) {
            p.save();
            p.setClipRect(r);
        }
        // Lines are drawn at their baselines: no text layout per call, which a list of thousands of
        // pages would feel.
        const QFontMetricsF fm(p.font(), p.device());
        // Centres the font's height in the line height. Example: line height 14, font height 12
        // and ascent 9 put the baseline at 1 + 9 = 10 below the line's top.
        const double baseline = (lh - fm.height()) / 2 + fm.ascent();
        for (qsizetype i = 0; i < t.lines.size(); ++i) {
            const QString& line = t.lines[i];
            const QRectF lineRect(r.left() + kMemoGapX, top + i * lh, r.width() - 2 * kMemoGapX, lh);
            // Every justified line except the last is spread; the last falls through with h still
            // AlignLeft.
            if (t.style.hAlign == HAlign::Justify && i + 1 < t.lines.size()) {
                drawJustified(p, lineRect, line);
                continue;
            }
            double x = lineRect.left();
            if (h != Qt::AlignLeft) {
                const double width = fm.horizontalAdvance(line);
                x = h == Qt::AlignRight ? lineRect.right() - width
                                        : lineRect.left() + (lineRect.width() - width) / 2;
            }
            p.drawText(QPointF(x, lineRect.top() + baseline), line);
        }
        if (clip) p.restore();
    }
    // The frame goes on top of the text; afterwards a plain black pen is set again for the next
    // text.
    if (t.frame != NoFrame) {
        p.setPen(QPen(Qt::black, t.frameWidth));
        if (t.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
        if (t.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
        if (t.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
        if (t.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
        p.setPen(Qt::black);
    }
}

}  // namespace

void ReportPainter::paintPage(QPainter& painter, const PreparedReport& report, int page) {
    // save and restore keep the render hints and pens set here from reaching the caller's painter.
    const PageContent content = report.content(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    for (const PlacedText& t : content.texts) drawText(painter, t);
    for (const PlacedLine& l : content.lines) {
        // A flat cap keeps rules from running half their width past their end points.
        painter.setPen(QPen(Qt::black, l.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(l.line);
    }
    painter.restore();
}

void ReportPainter::paintPages(QPainter& painter, const PreparedReport& report, int first, int last,
                               const std::function<bool()>& newPage) {
    // The x and y scales come from the device's own logical dpi. Pages past the report's last are
    // skipped.
    const double scale = painter.device()->logicalDpiX() / kPixelsPerInch;
    for (int page = first; page <= last && page < report.pageCount(); ++page) {
        // A new page is asked for before every page except the first; a refusal stops the run with
        // an error.
        if (page > first && !newPage())
            throw EReportError(QStringLiteral("Не удалось начать новую страницу"));
        painter.save();
        painter.scale(scale, painter.device()->logicalDpiY() / kPixelsPerInch);
        paintPage(painter, report, page);
        painter.restore();
    }
}

QPageLayout ReportPainter::pageLayout(const Report& report) {
    const QSizeF size = report.paperSize;
    // The page size is always given in portrait order, with the longer side as height, and the
    // orientation turns it. Example: paper wider than tall becomes a portrait size of the same
    // sides in Landscape.
    const bool landscape = size.width() > size.height();
    const QSizeF portraitMm(std::min(size.width(), size.height()) * 25.4 / kPixelsPerInch,
                            std::max(size.width(), size.height()) * 25.4 / kPixelsPerInch);
    return QPageLayout(QPageSize(portraitMm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void writePdf(const PreparedReport& report, const QString& path, const QString& documentTitle) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an error
    // thrown before commit leaves an existing file at the path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(QStringLiteral("Не удалось создать файл '%1': %2").arg(path, file.errorString()));
    {
        // Writer and painter live in this block so they end, finishing the PDF output, before the
        // file is committed.
        QPdfWriter writer(&file);
        writer.setTitle(documentTitle);
        writer.setCreator(QString());
        // At 1200 dpi, paintPages scales report units by 1200 / kPixelsPerInch.
        writer.setResolution(1200);
        writer.setPageLayout(ReportPainter::pageLayout(report.report()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EReportError(QStringLiteral("Не удалось записать файл '%1'").arg(path));
        ReportPainter::paintPages(painter, report, 0, report.pageCount() - 1,
                                  [&] { return writer.newPage(); });
        painter.end();
    }
    if (!file.commit())
        throw EReportError(QStringLiteral("Не удалось записать файл '%1': %2").arg(path, file.errorString()));
}

void setUpPrinter(QPrinter& printer, const Report& report) {
    // Full-page mode puts the painter's origin at the paper corner, matching the layout's zero
    // margins.
    printer.setFullPage(true);
    printer.setPageLayout(ReportPainter::pageLayout(report));
    printer.setDocName(report.title);
}

void printReport(const PreparedReport& report, QPrinter& printer) {
    int first = 0;
    int last = report.pageCount() - 1;
    // Printer page numbers start at 1, and fromPage 0 means no range was chosen. Example: pages
    // 2–5 become 1..4, and the end is cut to the report's last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw EReportError(QStringLiteral("Не удалось начать печать"));
    ReportPainter::paintPages(painter, report, first, last, [&] { return printer.newPage(); });
    painter.end();
}

}  // namespace report
