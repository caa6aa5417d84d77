#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

#include "platform/reportengine/PreparedReport.h"

namespace reportengine {

// The pages of a prepared report one below another at the chosen zoom. Only the pages in sight are
// painted, each once into an image kept in a small cache, so a list of thousands of pages opens at
// once and scrolls without painting what the user does not see.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Fit { None, Width, Page };

    explicit ReportPageView(const PreparedReport& report, QWidget* parent = nullptr);

    int pageCount() const { return report_.pageCount(); }
    // The 1-based page at the top of the view.
    int currentPage() const { return currentPage_; }
    // Scrolls the 1-based page to the top of the view (clamped to the document).
    void setCurrentPage(int page);

    // Screen pixels per report unit (1: the paper at its natural size on a 96-dpi screen).
    double zoomFactor() const { return zoom_; }
    void setZoomFactor(double zoom);
    void zoomIn() { setZoomFactor(zoom_ * kZoomStep); }
    void zoomOut() { setZoomFactor(zoom_ / kZoomStep); }
    // Zoom follows the width of the view, or shows a whole page, also when the view is resized.
    void fitToWidth() { setFit(Fit::Width); }
    void fitInView() { setFit(Fit::Page); }
    Fit fit() const { return fit_; }

    // How many page images were painted since the view was made (the cost of what was shown).
    int renderedPages() const { return renderedPages_; }

    static constexpr double kZoomStep = 1.25;
    // Page images kept: at most this many, and at most this many kilobytes together.
    static constexpr int kCachedPages = 24;
    static constexpr int kCacheKilobytes = 128 * 1024;

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setFit(Fit fit);
    double fitZoom() const;
    QSize pageSize() const;
    int pageTop(int page) const;  // 0-based page, document coordinates
    void updateScrollBars();
    void updateCurrentPage();
    // The page's image, painted when not kept; null when the page is too large to keep at this zoom.
    const QImage* pageImage(int page);
    bool keepsImages() const;
    void dropImages();

    const PreparedReport& report_;
    double zoom_ = 1;
    Fit fit_ = Fit::Width;
    int currentPage_ = 1;
    int renderedPages_ = 0;
    QCache<int, QImage> images_{kCacheKilobytes};
};

}  // namespace reportengine
