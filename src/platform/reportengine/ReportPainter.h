#pragma once

#include <QString>
#include <functional>

#include "platform/reportengine/PreparedReport.h"

class QPainter;
class QPrinter;
class QPageLayout;

namespace reportengine {

// Told after each painted page how many of how many are done; returns false to stop (the painting
// then raises EAbort).
using PageProgress = std::function<bool(int painted, int total)>;

// Paints prepared pages on any paint target: the PDF writer, a printer, the preview.
class ReportPainter {
public:
    // Paints one 0-based page. The painter's coordinates must be report units with the paper's top
    // left at 0,0 (see paintPages).
    static void paintPage(QPainter& painter, const PreparedReport& report, int page);
    // Paints pages first..last (0-based) on a paged device whose painter is active, one page per
    // device page, scaling report units to the device's resolution.
    static void paintPages(QPainter& painter, const PreparedReport& report, int first, int last,
                           const std::function<bool()>& newPage, const PageProgress& progress = {});
    // The paper of the report as a page layout without margins (the report draws its own).
    static QPageLayout pageLayout(const Report& report);
};

// Writes the report as a PDF file (the document title given); the file is replaced only when the
// whole document was written. Raises EReportError, or EAbort when the progress stops it (the file
// is then left as it was).
void writePdf(const PreparedReport& report, const QString& path, const QString& documentTitle,
              const PageProgress& progress = {});

// Sets the printer's paper to the report's and paints the whole document, or the page range chosen
// in the print dialog. Raises EReportError when the printer cannot start, EAbort when the progress
// stops it (the printer's job is then aborted).
void printReport(const PreparedReport& report, QPrinter& printer, const PageProgress& progress = {});
// Paper and full-page mode of a printer for the report (also used by the preview).
void setUpPrinter(QPrinter& printer, const Report& report);

}  // namespace reportengine
