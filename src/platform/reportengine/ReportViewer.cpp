#include "platform/reportengine/ReportViewer.h"

#include "platform/reportengine/ReportPreview.h"
#include "platform/ui/Dialogs.h"

namespace reportengine {

namespace {
std::unique_ptr<ReportViewer>& current() {
    static std::unique_ptr<ReportViewer> viewer;
    return viewer;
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
    ReportPreview preview(report, exportPdf, ui::Dialogs::parentWidget());
    preview.showMaximized();
    preview.exec();
}

}  // namespace reportengine
