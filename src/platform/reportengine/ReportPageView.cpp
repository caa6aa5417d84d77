/*
 * Shows a prepared report as a column of white pages on a dark background, zoomed either freely or
 * to fit the view's width or the whole page. All geometry comes from pageSize and pageTop: each
 * page takes its zoomed height plus kGap, so a scroll value maps straight to a page. Pages small
 * enough are rendered once into images kept in images_ by page index, and any zoom change drops
 * them. The page taking most of the view is worked out again on every scroll and resize and
 * announced through currentPageChanged.
 */
#include "platform/reportengine/ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "platform/reportengine/ReportPainter.h"

namespace reportengine {

namespace {
constexpr int kGap = 12;  // screen pixels around and between the pages
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 5;
}  // namespace

ReportPageView::ReportPageView(const PreparedReport& report, QWidget* parent)
    : QAbstractScrollArea(parent), report_(report) {
    setObjectName(QStringLiteral("PreviewPages"));
    // A scroll bar that comes and goes would change the width the pages are fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

// Paper size in report pixels times zoom, rounded and never below 1; for example, 794 by 1123 at
// zoom 0.5 gives 397 by 562.
QSize ReportPageView::pageSize() const {
    const QSizeF paper = report_.paperSize();
    return QSize(std::max(1, qRound(paper.width() * zoom_)), std::max(1, qRound(paper.height() * zoom_)));
}

// Document y of the top of a zero-based page: with pages 562 high, page 2 starts at 12 + 2 × 574 =
// 1160.
int ReportPageView::pageTop(int page) const {
    return kGap + page * (pageSize().height() + kGap);
}

// Width fit leaves kGap on each side; the other modes also fit the height and take the smaller
// ratio. An empty paper size keeps the current zoom rather than dividing by zero.
double ReportPageView::fitZoom() const {
    const QSizeF paper = report_.paperSize();
    if (paper.isEmpty()) return zoom_;
    const double byWidth = (viewport()->width() - 2.0 * kGap) / paper.width();
    if (fit_ == Fit::Width) return byWidth;
    return std::min(byWidth, (viewport()->height() - 2.0 * kGap) / paper.height());
}

void ReportPageView::setFit(Fit fit) {
    fit_ = fit;
    const int page = currentPage_;
    const double zoom = std::clamp(fitZoom(), kMinZoom, kMaxZoom);
    if (zoom != zoom_) {
        zoom_ = zoom;
        dropImages();
    }
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
}

void ReportPageView::setZoomFactor(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // An explicit zoom ends fitting, so later resizes keep it.
    fit_ = Fit::None;
    if (zoom == zoom_) return;
    // The point of the document at the top of the view stays there.
    const int ph = pageSize().height() + kGap;
    // Position counted in page strides: a value of 287 with a stride of 574 is 0.5, which becomes
    // 568 when the stride grows to 1136.
    const double position = double(verticalScrollBar()->value()) / ph;
    zoom_ = zoom;
    dropImages();
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(position * (pageSize().height() + kGap)));
    viewport()->update();
}

void ReportPageView::updateScrollBars() {
    const QSize page = pageSize();
    // The content is a gap, then each page followed by a gap; ranges stay at 0 when the content is
    // smaller than the view.
    const int height = kGap + pageCount() * (page.height() + kGap);
    const int width = page.width() + 2 * kGap;
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
}

void ReportPageView::setCurrentPage(int page) {
    page = std::clamp(page, 1, std::max(1, pageCount()));
    verticalScrollBar()->setValue(pageTop(page - 1) - kGap);
    // At the end of the document the page asked for may not reach the top of the view.
    if (page != currentPage_) {
        currentPage_ = page;
        emit currentPageChanged(currentPage_);
    }
}

void ReportPageView::updateCurrentPage() {
    // The page that takes most of the view; on a tie the upper one, at the very end the lower one.
    const int stride = pageSize().height() + kGap;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // The top > 0 test keeps a document that fits the view whole from counting as scrolled to its
    // end.
    const bool atEnd = top > 0 && top == verticalScrollBar()->maximum();
    int best = currentPage_;
    int bestSeen = -1;
    // Starts at the page under the view's top. For example, with a stride of 574, a top of 600 and
    // a view 700 high, page 2 shows 548 pixels and page 3 shows 140, so page 2 wins; with no page
    // in sight the current one stays.
    for (int page = std::max(0, (top - kGap) / stride); page < pageCount(); ++page) {
        const int pageTopY = pageTop(page);
        if (pageTopY >= bottom) break;
        const int seen = std::min(bottom, pageTopY + pageSize().height()) - std::max(top, pageTopY);
        if (seen > bestSeen || (atEnd && seen == bestSeen)) {
            bestSeen = seen;
            best = page + 1;
        }
    }
    if (best != currentPage_) {
        currentPage_ = best;
        emit currentPageChanged(currentPage_);
    }
}

bool ReportPageView::keepsImages() const {
    // A page image may take a quarter of the cache at most; at higher zooms a page is painted straight
    // into the view, only the part in sight.
    const QSizeF pixels = QSizeF(pageSize()) * devicePixelRatioF();
    // Four bytes per ARGB32 device pixel: a 794 by 1123 page at ratio 1 needs 794 × 1123 × 4 /
    // 1024 ≈ 3483 KB.
    return pixels.width() * pixels.height() * 4 / 1024 <= kCacheKilobytes / 4.0;
}

const QImage* ReportPageView::pageImage(int page) {
    if (const QImage* cached = images_.object(page)) return cached;
    // Null tells the caller to paint the page straight into the view.
    if (!keepsImages()) return nullptr;
    const double ratio = devicePixelRatioF();
    auto image = std::make_unique<QImage>(pageSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(ratio);
    image->fill(Qt::white);
    {
        // Report items are in report pixels, so the painter is scaled by zoom; it is closed before
        // the image goes to the cache.
        QPainter painter(image.get());
        painter.scale(zoom_, zoom_);
        ReportPainter::paintPage(painter, report_, page);
    }
    ++renderedPages_;
    // A page costs its size, and never less than its share of the pages kept.
    const qsizetype kilobytes = image->sizeInBytes() / 1024;
    // The cache takes ownership. The page is looked up again because an insert the cache refuses
    // leaves nothing to point at.
    images_.insert(page, image.release(), std::max<qsizetype>(kilobytes, kCacheKilobytes / kCachedPages));
    return images_.object(page);
}

void ReportPageView::dropImages() {
    images_.clear();
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (pageCount() == 0) return;
    const QSize page = pageSize();
    const int stride = page.height() + kGap;
    const int scrollY = verticalScrollBar()->value();
    const int width = page.width() + 2 * kGap;
    // Centred when the page fits across the view; otherwise shifted by the horizontal scroll.
    const int left = width <= viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                  : kGap - horizontalScrollBar()->value();
    const QRect dirty = event->rect();
    const int first = std::max(0, (scrollY + dirty.top() - kGap) / stride);
    for (int i = first; i < pageCount(); ++i) {
        const QRect rect(QPoint(left, pageTop(i) - scrollY), page);
        if (rect.top() > dirty.bottom()) break;
        // The 3 extra pixels take in the shadow drawn offset below and to the right of each page.
        if (!rect.adjusted(0, 0, 3, 3).intersects(dirty)) continue;
        painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 90));
        if (const QImage* image = pageImage(i)) {
            painter.drawImage(rect.topLeft(), *image);
        } else {
            painter.save();
            // Clipped to the dirty part, so only what needs repainting is drawn.
            painter.setClipRect(rect.intersected(dirty));
            painter.fillRect(rect, Qt::white);
            painter.translate(rect.topLeft());
            painter.scale(zoom_, zoom_);
            ReportPainter::paintPage(painter, report_, i);
            painter.restore();
            ++renderedPages_;
        }
        painter.setPen(QColor(0, 0, 0, 120));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // In fit mode the zoom follows the view and the current page stays at the top; the scroll bars
    // are updated in either case before the current page is worked out again.
    if (fit_ != Fit::None) {
        const int page = currentPage_;
        const double zoom = std::clamp(fitZoom(), kMinZoom, kMaxZoom);
        if (zoom != zoom_) {
            zoom_ = zoom;
            dropImages();
        }
        updateScrollBars();
        verticalScrollBar()->setValue(pageTop(page - 1) - kGap);
    } else {
        updateScrollBars();
    }
    updateCurrentPage();
}

void ReportPageView::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel zooms, as in other viewers.
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        // One zoom step per wheel event, whatever the size of the delta.
        if (delta > 0) zoomIn();
        if (delta < 0) zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// Repaints the whole view instead of moving pixels, since paintEvent places the pages from the
// scroll values.
void ReportPageView::scrollContentsBy(int, int) {
    viewport()->update();
    updateCurrentPage();
}

}  // namespace reportengine
