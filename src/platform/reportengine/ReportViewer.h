#pragma once

#include <functional>
#include <memory>

#include "platform/reportengine/PreparedReport.h"

namespace reportengine {

// Writes the shown report as PDF (asks for the file itself); empty: the preview offers no export.
using PdfExportHandler = std::function<void(const PreparedReport&)>;

// Shows prepared reports to the user. The program's viewer opens the modal preview window; tests
// install one that keeps what would have been shown.
class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    virtual void show(const PreparedReport& report, const PdfExportHandler& exportPdf) = 0;

    // The process-wide viewer: the preview window unless something else was installed.
    static ReportViewer& instance();
    // Installs another viewer; returns the previous one.
    static std::unique_ptr<ReportViewer> install(std::unique_ptr<ReportViewer> viewer);
};

// The program's viewer: the preview window, modal.
class PreviewWindowViewer : public ReportViewer {
public:
    void show(const PreparedReport& report, const PdfExportHandler& exportPdf) override;
};

}  // namespace reportengine
