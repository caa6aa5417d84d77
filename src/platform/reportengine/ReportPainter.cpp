/*
 * Paints prepared report pages on any QPainter target and drives the two paged outputs, a PDF file
 * and a printer. paintPages scales the painter from report units to the device's resolution, then
 * paintPage draws each placed text and line. Fonts are made for the device's resolution and kept
 * per thread in paintFont, together with the widths already measured in them, so pages that repeat
 * the same texts are not shaped again. writePdf and printReport both open a painter, hand
 * paintPages a callback that starts the next device page, and turn a stop from the progress
 * callback into EAbort.
 */
#include "platform/reportengine/ReportPainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "platform/OutputFile.h"
#include "platform/reportengine/ReportText.h"

namespace reportengine {

namespace {

// The font of a style for painting on a device of some resolution, with its metrics and the widths
// of the texts measured in it. Pages of a long list repeat a few fonts and many texts (quantities,
// prices, units): each font is made once, and a text already measured is not shaped again.
class PaintFont {
public:
    // The painter is scaled by dpi / kPixelsPerInch, so the point size is divided by that factor:
    // a 10-point style on a 1200-dpi target gets 10 * kPixelsPerInch / 1200 points and, once
    // scaled, covers the same report units the layout measured.
    PaintFont(const TextStyle& style, int dpi) : style_(style), dpi_(dpi), font_(ReportText::font(style)) {
        // Sized so that, with the painter scaled to report units, it has the size the layout measured.
        font_.setPointSizeF(style.fontSize * kPixelsPerInch / dpi);
    }
    // Only the resolution and the font fields of the style decide identity; alignment and wrapping
    // are ignored, so memos that differ only in those share one font.
    bool isFor(const TextStyle& s, int dpi) const {
        return dpi == dpi_ && s.fontSize == style_.fontSize && s.bold == style_.bold &&
               s.italic == style_.italic && s.underline == style_.underline && s.family == style_.family;
    }
    const QFont& font() const { return font_; }
    // Metrics on the device the font is painted on (its resolution decides the hinting).
    const QFontMetricsF& metrics(const QPaintDevice* device) {
        // Made once, from the first device passed; later devices are not looked at, which holds
        // because every PaintFont belongs to a single resolution.
        if (!metrics_) metrics_.emplace(font_, device);
        return *metrics_;
    }
    double width(const QPaintDevice* device, const QString& text) {
        const auto it = widths_.constFind(text);
        if (it != widths_.constEnd()) return *it;
        // The width cache is emptied all at once past 20000 texts, which keeps memory bounded on
        // very long lists.
        if (widths_.size() > 20000) widths_.clear();
        const double w = metrics(device).horizontalAdvance(text);
        widths_.insert(text, w);
        return w;
    }

private:
    TextStyle style_;
    int dpi_;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    QHash<QString, double> widths_;
};

// A per-thread list of fonts, so a painter on another thread never shares one. The font found last
// is tried first, because consecutive memos usually share a style; otherwise the list is searched,
// and when it holds more than 64 fonts the oldest is dropped.
PaintFont& paintFont(const TextStyle& style, const QPaintDevice* device) {
    thread_local std::vector<std::unique_ptr<PaintFont>> fonts;
    thread_local PaintFont* last = nullptr;
    // Without a device the measuring resolution is used, which gives a scale factor of 1.
    const int dpi = device ? device->logicalDpiY() : int(kPixelsPerInch);
    if (last && last->isFor(style, dpi)) return *last;
    for (const auto& f : fonts)
        if (f->isFor(style, dpi)) return *(last = f.get());
    if (fonts.size() > 64) fonts.erase(fonts.begin());
    fonts.push_back(std::make_unique<PaintFont>(style, dpi));
    return *(last = fonts.back().get());
}

// Words are placed one by one with equal gaps so the line fills lineRect. A line with fewer than
// two words is simply drawn left-aligned.
void drawJustified(QPainter& p, PaintFont& font, const QRectF& lineRect, const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        p.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, line);
        return;
    }
    double total = 0;
    for (const QString& w : words) total += font.width(p.device(), w);
    // The gap is never narrower than a space. With 100 units of room and three words 70 units wide
    // in total, the gap is (100 - 70) / 2 = 15; when the words are wider than the room, the line
    // runs past the right edge instead of its words overlapping.
    const double gap = std::max(font.width(p.device(), QStringLiteral(" ")),
                                (lineRect.width() - total) / double(words.size() - 1));
    double x = lineRect.left();
    for (const QString& w : words) {
        const double wd = font.width(p.device(), w);
        // Each word gets its own rectangle one unit wider than its measured advance and is not
        // clipped, so rounding cannot cut off its last glyph.
        p.drawText(QRectF(x, lineRect.top(), wd + 1, lineRect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, w);
        x += wd + gap;
    }
}

// Draws a memo's lines inside its rectangle, then its frame. A memo with no lines, or with one
// empty line, still gets its frame.
void drawText(QPainter& p, const PlacedText& t) {
    const QRectF& r = t.rect;
    if (!t.lines.isEmpty() && !(t.lines.size() == 1 && t.lines.front().isEmpty())) {
        PaintFont& font = paintFont(t.style, p.device());
        p.setFont(font.font());
        const double lh = ReportText::lineHeight(t.style);
        const double block = lh * t.lines.size();
        // The text block starts kMemoGapY below the top, is centred in the rectangle, or ends
        // kMemoGapY above the bottom, depending on the vertical alignment.
        double top = r.top() + kMemoGapY;
        if (t.style.vAlign == VAlign::Center) top = r.top() + (r.height() - block) / 2;
        if (t.style.vAlign == VAlign::Bottom) top = r.bottom() - kMemoGapY - block;
        int h = Qt::AlignLeft;
        if (t.style.hAlign == HAlign::Right) h = Qt::AlignRight;
        if (t.style.hAlign == HAlign::Center) h = Qt::AlignHCenter;
        // Only memos that do not wrap can hold lines wider than themselves, so only they are
        // clipped; save and restore keep the clip from reaching later memos.
        const bool clip = !t.style.wordWrap;
        if (clip) {
            p.save();
            p.setClipRect(r);
        }
        // Lines are drawn at their baselines: no text layout per call, which a list of thousands of
        // pages would feel.
        const QFontMetricsF& fm = font.metrics(p.device());
        // The device font's own height is centred inside the layout's line height. For example,
        // with lh 15, height 14 and ascent 11, the baseline is 0.5 + 11 = 11.5 below the line's
        // top.
        const double baseline = (lh - fm.height()) / 2 + fm.ascent();
        for (qsizetype i = 0; i < t.lines.size(); ++i) {
            const QString& line = t.lines[i];
            const QRectF lineRect(r.left() + kMemoGapX, top + i * lh, r.width() - 2 * kMemoGapX, lh);
            // The last line of a justified paragraph keeps its natural spacing and is drawn
            // left-aligned like any other line.
            if (t.style.hAlign == HAlign::Justify && i + 1 < t.lines.size()) {
                drawJustified(p, font, lineRect, line);
                continue;
            }
            double x = lineRect.left();
            if (h != Qt::AlignLeft) {
                const double width = font.width(p.device(), line);
                x = h == Qt::AlignRight ? lineRect.right() - width
                                        : lineRect.left() + (lineRect.width() - width) / 2;
            }
            p.drawText(QPointF(x, lineRect.top() + baseline), line);
        }
        if (clip) p.restore();
    }
    // Each side of the frame is drawn separately, as its flag bit says, in the frame's own width;
    // the pen is then reset for the next memo.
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

// Save and restore leave the caller's painter state as it was. The content of the page is fetched
// anew on every call.
void ReportPainter::paintPage(QPainter& painter, const PreparedReport& report, int page) {
    const PageContent content = report.content(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    for (const PlacedText& t : content.texts) drawText(painter, t);
    for (const PlacedLine& l : content.lines) {
        painter.setPen(QPen(Qt::black, l.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(l.line);
    }
    painter.restore();
}

void ReportPainter::paintPages(QPainter& painter, const PreparedReport& report, int first, int last,
                               const std::function<bool()>& newPage, const PageProgress& progress) {
    // A last page past the end is cut back to the final page; when first is greater than last,
    // nothing is painted.
    last = std::min(last, report.pageCount() - 1);
    // Report units become device pixels by the ratio of the device's resolution to kPixelsPerInch,
    // taken separately for each axis.
    const double scale = painter.device()->logicalDpiX() / kPixelsPerInch;
    for (int page = first; page <= last; ++page) {
        // The device already stands on its first page, so a new page is asked for only before the
        // second and each later one.
        if (page > first && !newPage())
            throw EReportError(QStringLiteral("Не удалось начать новую страницу"));
        painter.save();
        painter.scale(scale, painter.device()->logicalDpiY() / kPixelsPerInch);
        paintPage(painter, report, page);
        painter.restore();
        // The callback receives the number of pages painted so far in this run and the run's
        // total, not page numbers.
        if (progress && !progress(page - first + 1, last - first + 1)) throw EAbort();
    }
}

// The paper size is held in report units. Its short and long sides become a portrait size in
// millimetres, and the orientation says whether it is turned: 1123 x 794 units at 96 per inch give
// 210.08 x 297.13 mm, landscape.
QPageLayout ReportPainter::pageLayout(const Report& report) {
    const QSizeF size = report.paperSize;
    const bool landscape = size.width() > size.height();
    const QSizeF portraitMm(std::min(size.width(), size.height()) * 25.4 / kPixelsPerInch,
                            std::max(size.width(), size.height()) * 25.4 / kPixelsPerInch);
    return QPageLayout(QPageSize(portraitMm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// QSaveFile writes to a temporary file; without a commit the target is not replaced, so an
// exception thrown before the commit leaves the old file as it was.
void writePdf(const PreparedReport& report, const QString& path, const QString& documentTitle,
              const PageProgress& progress) {
    // Checked before anything is written; the file then appears whole or not at all.
    if (const QString problem = outputFileProblem(path); !problem.isEmpty()) throw EReportError(problem);
    QSaveFile file(path);
    // errno is cleared before each call so that fileErrorText reports the error of that call
    // alone.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(
            QStringLiteral("Не удалось создать файл «%1»: %2").arg(path, fileErrorText(errno)));
    {
        // The writer and painter live in their own scope and are destroyed before the commit, so
        // nothing is still writing to the file when it is replaced.
        QPdfWriter writer(&file);
        writer.setTitle(documentTitle);
        writer.setCreator(QString());
        // At 1200 dpi paintPages scales each report unit by 1200 / kPixelsPerInch.
        writer.setResolution(1200);
        writer.setPageLayout(ReportPainter::pageLayout(report.report()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EReportError(QStringLiteral("Не удалось записать файл '%1'").arg(path));
        ReportPainter::paintPages(
            painter, report, 0, report.pageCount() - 1, [&] { return writer.newPage(); }, progress);
        painter.end();
    }
    errno = 0;
    if (!file.commit())
        throw EReportError(
            QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, fileErrorText(errno)));
}

void setUpPrinter(QPrinter& printer, const Report& report) {
    // Full-page mode puts the origin at the paper's corner, which matches the zero margins of
    // pageLayout and the coordinates the report uses.
    printer.setFullPage(true);
    printer.setPageLayout(ReportPainter::pageLayout(report));
    printer.setDocName(report.title);
}

void printReport(const PreparedReport& report, QPrinter& printer, const PageProgress& progress) {
    int first = 0;
    int last = report.pageCount() - 1;
    // The dialog's range is 1-based and becomes 0-based here; a fromPage of 0 means no range was
    // chosen, so the whole document is printed.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw EReportError(QStringLiteral("Не удалось начать печать"));
    try {
        ReportPainter::paintPages(
            painter, report, first, last, [&] { return printer.newPage(); }, progress);
    } catch (const EAbort&) {
        // The job is aborted so the printer does not finish a partial document, and the EAbort is
        // passed on to the caller.
        printer.abort();
        throw;
    }
    // Ending the painter finishes the print job.
    painter.end();
}

}  // namespace reportengine
