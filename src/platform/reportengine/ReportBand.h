#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/reportengine/ReportItems.h"

namespace data {
class Dataset;
}

namespace reportengine {

enum class BandKind { ReportTitle, PageHeader, PageFooter, ColumnHeader, Data, Footer, Summary };

// A horizontal strip of a page holding memos and lines. Designed positions are in pixels at 96 per
// inch; `top` is where the designer put the band and only orders the bands of a page, because the
// printed bands follow one another without gaps.
struct Band {
    BandKind kind = BandKind::Data;
    QString name;
    double top = 0;
    double height = 0;
    // Page header: printed on the first page too.
    bool printOnFirstPage = true;
    // Column header: printed again at the top of every following page while its rows go on.
    bool reprintOnNewPage = false;
    // The band grows when a word-wrapped memo needs more lines than its designed height holds.
    bool stretch = false;
    std::vector<Memo> memos;
    std::vector<Line> lines;

    Memo& addMemo(const QRectF& rect, const QString& text, const TextStyle& style = {});
    Memo& addFieldMemo(const QRectF& rect, const QString& field, const TextStyle& style = {});
    Line& addLine(double x1, double y1, double x2, double y2, double width = 1);
};

// A data band with its column header and footer: the data band prints once per row of its
// dataset (or `rowCount` times when it has none), each row followed by the detail sections.
struct DataSection {
    std::optional<Band> header;
    Band data;
    std::optional<Band> footer;
    const data::Dataset* dataset = nullptr;
    QString sourceName;  // the name the report knows the dataset by ("frxDS1")
    int rowCount = 1;    // rows of a band without a dataset
    // Detail rows are those whose `detailFields` equal the master row's `masterFields` (names
    // separated by ';'); empty: every row.
    QString masterFields;
    QString detailFields;
    // The header and footer print also when there are no rows.
    bool printIfEmpty = false;
    std::vector<DataSection> details;
};

}  // namespace reportengine
