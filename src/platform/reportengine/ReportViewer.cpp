#include "platform/reportengine/ReportViewer.h"

#include <QApplication>

#include "platform/reportengine/ReportPreview.h"
#include "platform/ui/Dialogs.h"

namespace reportengine {

namespace {
std::unique_ptr<ReportViewer>& current() {
    static std::unique_ptr<ReportViewer> viewer;
    return viewer;
}
// Over the window that asked for it, so that a working window kept above the main window never
// covers its own preview; a menu just chosen from stands for the window it belongs to.
QWidget* previewParent() {
    QWidget* w = QApplication::activeWindow();
    while (w && w->windowType() == Qt::Popup) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w ? w : ui::Dialogs::parentWidget();
}

}  // namespace

ReportViewer& ReportViewer::instance() {
    if (!current()) current() = std::make_unique<PreviewWindowViewer>();
    return *current();
}

std::unique_ptr<ReportViewer> ReportViewer::install(std::unique_ptr<ReportViewer> viewer) {
    std::unique_ptr<ReportViewer> previous = std::move(current());
    current() = std::move(viewer);
    return previous;
}

void PreviewWindowViewer::show(const PreparedReport& report, const PdfExportHandler& exportPdf) {
    ReportPreview preview(report, exportPdf, previewParent());
    preview.showMaximized();
    preview.exec();
}

}  // namespace reportengine
