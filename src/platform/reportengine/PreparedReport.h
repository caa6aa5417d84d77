#pragma once

#include <QLineF>
#include <QRectF>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/reportengine/Report.h"

namespace reportengine {

// A band as printed: which band, for which row of which dataset, where on the page (report units,
// the paper's top left at 0,0).
struct PlacedBand {
    const Band* band = nullptr;
    const data::Dataset* dataset = nullptr;
    int row = -1;
    QRectF rect;
};

// A memo as printed: its box on the page and its text broken into the lines that print.
struct PlacedText {
    QRectF rect;
    QStringList lines;
    TextStyle style;
    int frame = NoFrame;
    double frameWidth = 1;
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct PlacedLine {
    QLineF line;
    double width = 1;
};

// What one page prints.
struct PageContent {
    std::vector<PlacedText> texts;
    std::vector<PlacedLine> lines;
};

// A report broken into pages. The pages hold band placements only; their texts are read from the
// datasets when a page is painted or inspected, so a list of a hundred thousand rows stays small.
// The report design and its datasets must outlive the prepared report.
class PreparedReport {
public:
    PreparedReport() = default;
    explicit PreparedReport(std::shared_ptr<const Report> report) : report_(std::move(report)) {}

    const Report& report() const { return *report_; }
    const std::shared_ptr<const Report>& reportPtr() const { return report_; }
    int pageCount() const { return int(pages_.size()); }
    QSizeF paperSize() const { return report_ ? report_->paperSize : QSizeF(); }
    const std::vector<PlacedBand>& bands(int page) const { return pages_.at(size_t(page)); }

    // Texts and lines of a 0-based page.
    PageContent content(int page) const;
    // Every text of a page in printing order (band by band, memo by memo).
    QStringList pageTexts(int page) const;

    // Used while paginating.
    std::vector<PlacedBand>& addPage() { return pages_.emplace_back(); }

private:
    std::shared_ptr<const Report> report_;
    std::vector<std::vector<PlacedBand>> pages_;
};

// The text a memo prints for a row: the data field's text (formatted when the memo has a display
// format and the value is a number), or the fixed text with the page number filled in.
QString memoText(const Memo& memo, const data::Dataset* dataset, int row, int page = 1, int pageCount = 1);
// The texts of a band's memos for one row, in the band's order.
QStringList bandTexts(const Band& band, const data::Dataset* dataset, int row);
// The height a band needs for a row: its designed height, or more when it stretches.
double bandHeight(const Band& band, const data::Dataset* dataset, int row);
// Joins lines that continue one another (same direction, position and width) into one.
void mergeLines(std::vector<PlacedLine>& lines);
// Adds what a placed band prints to a page's content.
void addBandContent(const PlacedBand& placed, int page, int pageCount, PageContent& out);

}  // namespace reportengine
