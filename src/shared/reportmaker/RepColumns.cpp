/*
 * Holds the ordered column list of a list report and lays out the matching header and data bands.
 * Both bands walk the columns left to right from x 0, advancing by each column's width, so their
 * column edges line up. kRowHeight fixes both bands at a height of 20.
 */
#include "shared/reportmaker/RepColumns.h"

#include "platform/VariantNumbers.h"
#include "platform/data/Dataset.h"
#include "platform/reportengine/ReportBand.h"

namespace reportmaker {

namespace {
constexpr double kRowHeight = 20;

// Returns false for a missing, closed or unpositioned dataset or an unknown field, so the display
// format is then skipped. Only the current row is looked at, and the choice then holds for every
// row the band prints.
bool currentValueIsNumber(const data::Dataset* ds, const QString& fieldName) {
    if (!ds || !ds->isActive() || ds->currentRow() < 0) return false;
    const data::Field* f = ds->findField(fieldName);
    if (!f) return false;
    return isNumberValue(ds->valueAt(ds->currentRow(), f->index()));
}
}  // namespace

TRepColumn& TRepColumns::Add(const QString& caption, const QString& fieldName, reportengine::HAlign alignment,
                             const QString& displayFormat, double width) {
    TRepColumn c;
    c.Caption = caption;
    c.FieldName = fieldName;
    c.Alignment = alignment;
    c.DisplayFormat = displayFormat;
    // A width of 0 or less falls back to 20, which is also the default argument. Add("Sum", "SUM")
    // therefore gets width 20.
    c.Width = width <= 0 ? 20 : width;
    items_.push_back(c);
    // The returned reference points into the vector, and a later Add that reallocates invalidates
    // it, so adjust the column before adding the next one.
    return items_.back();
}

double TRepColumns::TotalWidth() const {
    double w = 0;
    for (const TRepColumn& c : items_) w += c.Width;
    return w;
}

void TRepColumns::BuildHeaderBand(reportengine::Band& band) const {
    band.height = kRowHeight;
    reportengine::TextStyle style;
    style.fontSize = 8;
    style.bold = true;
    style.hAlign = reportengine::HAlign::Center;
    style.vAlign = reportengine::VAlign::Center;
    double x = 0;
    for (const TRepColumn& c : items_) {
        band.addMemo(QRectF(x, 0, c.Width, kRowHeight), c.Caption, style);
        // Each column gets a vertical line at its left edge, and the loop's closing line adds one
        // at the total width. Widths 30 and 50 give lines at 0, 30 and 80.
        band.addLine(x, 0, x, kRowHeight);
        x += c.Width;
    }
    band.addLine(x, 0, x, kRowHeight);
    band.addLine(0, 0, x, 0);
    band.addLine(0, kRowHeight, x, kRowHeight);
}

void TRepColumns::BuildDataBand(reportengine::Band& band, const data::Dataset* dataset) const {
    band.height = kRowHeight;
    double x = 0;
    for (const TRepColumn& c : items_) {
        reportengine::TextStyle style;
        style.fontSize = 8;
        style.hAlign = c.Alignment;
        style.vAlign = reportengine::VAlign::Center;
        reportengine::Memo& m =
            band.addFieldMemo(QRectF(x, 0, std::max(1.0, c.Width - 5), kRowHeight), c.FieldName, style);
        if (!c.DisplayFormat.isEmpty() && currentValueIsNumber(dataset, c.FieldName))
            m.displayFormat = c.DisplayFormat;
        band.addLine(x, 0, x, kRowHeight);
        x += c.Width;
    }
    band.addLine(x, 0, x, kRowHeight);
    // The data band draws only its bottom edge; the row above (or the header's bottom line) closes
    // its top.
    band.addLine(0, kRowHeight, x, kRowHeight);
}

}  // namespace reportmaker
