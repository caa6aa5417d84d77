#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "platform/Exception.h"
#include "platform/reportengine/ReportBand.h"

namespace reportengine {

// Failures of preparing, printing or writing a report.
TOVARIX_EXCEPTION(EReportError, Exception)

// Millimetres in report units (pixels at 96 per inch).
constexpr double mm(double millimetres) {
    return millimetres * kPixelsPerInch / 25.4;
}

// One report page design: paper, margins and bands. Paper is A4 portrait with 10 mm margins unless
// set otherwise.
class Report {
public:
    QString title;
    QSizeF paperSize{mm(210), mm(297)};
    QMarginsF margins{mm(10), mm(10), mm(10), mm(10)};
    std::optional<Band> titleBand;
    std::optional<Band> pageHeader;
    std::optional<Band> pageFooter;
    std::optional<Band> summary;
    std::vector<DataSection> sections;

    // Width and height of the printable area inside the margins.
    double pageWidth() const { return paperSize.width() - margins.left() - margins.right(); }
    double pageHeight() const { return paperSize.height() - margins.top() - margins.bottom(); }

    // Removes every band; paper and margins stay.
    void clear();
};

}  // namespace reportengine
