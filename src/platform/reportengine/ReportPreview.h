#pragma once

#include <QDialog>

#include "platform/reportengine/ReportViewer.h"

class QAction;
class QLabel;

namespace reportengine {

class ReportPageView;

// The preview window of a prepared report: pages on screen, a toolbar with printing, PDF export,
// page navigation and zoom. Printing asks for the printer and the page range first.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const PreparedReport& report, PdfExportHandler exportPdf, QWidget* parent = nullptr);

    ReportPageView* previewWidget() const { return preview_; }
    QAction* printAction() const { return print_; }
    QAction* exportAction() const { return export_; }
    // Runs the export handler; its failures are shown as error boxes.
    void exportPdf();
    // Asks for the printer and prints; failures are shown as error boxes.
    void printDocument();

private:
    void updatePageLabel();

    const PreparedReport& report_;
    PdfExportHandler exportPdf_;
    ReportPageView* preview_ = nullptr;
    QAction* print_ = nullptr;
    QAction* export_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

}  // namespace reportengine
