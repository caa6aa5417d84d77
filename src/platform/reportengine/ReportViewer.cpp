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
    // Over the window that asked for it: a working window kept above the main window must not cover
    // its own preview.
    QWidget* parent = QApplication::activeWindow();
    if (!parent) parent = ui::Dialogs::parentWidget();
    ReportPreview preview(report, exportPdf, parent);
    preview.showMaximized();
    preview.exec();
}

}  // namespace reportengine
