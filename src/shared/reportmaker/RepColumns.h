#pragma once

#include <QString>
#include <vector>

#include "platform/reportengine/ReportItems.h"

namespace data {
class Dataset;
}
namespace reportengine {
struct Band;
}

namespace reportmaker {

// One column of a list report.
struct TRepColumn {
    QString Caption;
    QString FieldName;
    double Width = 20;  // report units
    // A numeric format such as "%.6g" or "%8.2f"; empty: the field's own text.
    QString DisplayFormat;
    reportengine::HAlign Alignment = reportengine::HAlign::Left;
};

// The columns of a list report and the common layout of its column header and data bands.
class TRepColumns {
public:
    // Appends a column; a width of 0 or less becomes 20.
    TRepColumn& Add(const QString& caption, const QString& fieldName,
                    reportengine::HAlign alignment = reportengine::HAlign::Left,
                    const QString& displayFormat = {}, double width = 0);
    int Count() const { return int(items_.size()); }
    const TRepColumn& operator[](int i) const { return items_.at(size_t(i)); }
    TRepColumn& operator[](int i) { return items_.at(size_t(i)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    void Clear() { items_.clear(); }
    double TotalWidth() const;

    // Header band: height 20, bold 8; the captions centred both ways side by side from x = 0,
    // vertical lines at every column edge, horizontal lines at the band's top and bottom.
    void BuildHeaderBand(reportengine::Band& band) const;
    // Data band: height 20, size 8; one memo per column bound to its field, as wide as the column
    // less 5, in the column's alignment; the display format is taken when the field's value in the
    // dataset's current row is a number; vertical lines at every column edge, a line at the bottom.
    void BuildDataBand(reportengine::Band& band, const data::Dataset* dataset) const;

private:
    std::vector<TRepColumn> items_;
};

}  // namespace reportmaker
