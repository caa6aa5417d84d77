#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/data/MemTable.h"
#include "platform/reportengine/PreparedReport.h"
#include "platform/reportengine/ReportPainter.h"
#include "pricing/CennicSettings.h"

namespace pricing {

// One tag to print: "code  name", the unit and the retail price.
struct TagRow {
    QString IDmark;
    QString edizm;
    double price = 0;
};

// Where the parts of a tag of W × H stand (report units, relative to the tag's top left).
struct TagGeometry {
    QRectF frame, name, label, unit, price, footer;
    // Lays out a tag of the size with the label's font: the name across the top, " Цена за " and the
    // unit below it, the price filling the rest above a small line of date and firm.
    static TagGeometry layout(double width, double height, const QFont& labelFont);
};

// "Ценник": price tags laid out on A4 sheets from the settings, left to right and then down, with
// no gap between the columns; each tag a frame with its code and name, " Цена за " with the unit, the
// price in large type and the date with the own firm.
class TCennicRep {
public:
    TCennicRep(const std::vector<TagRow>& rows, const TCennicSettings& settings, const QString& footer);
    ~TCennicRep();

    static QString title() { return QStringLiteral("Ценники"); }
    // The tag's size in report units (the stored size, or the design size when none is stored).
    QSizeF tagSize() const { return tagSize_; }
    int columns() const { return columns_; }
    int rowsPerPage() const { return rowsPerPage_; }
    int tagsPerPage() const { return columns_ * rowsPerPage_; }
    int tagCount() const { return table_.recordCount(); }
    const reportengine::PreparedReport& prepared() const { return prepared_; }

    // The sheet in the preview, from which the user prints or saves a PDF.
    void PreviewTags();
    // The PDF of the sheets, written whole or not at all.
    void writePdf(const QString& path, const reportengine::PageProgress& progress = {}) const;

    // How many columns and rows of tags of a size fit the printable part of a sheet.
    static int columnsFor(double pageWidth, double tagWidth, int wanted);
    static int rowsFor(double pageHeight, double tagHeight);

private:
    void build(const TCennicSettings& settings, const QString& footer);

    data::MemTable table_;
    std::shared_ptr<reportengine::Report> report_;
    reportengine::PreparedReport prepared_;
    QSizeF tagSize_;
    int columns_ = 1;
    int rowsPerPage_ = 1;
};

// The date and own firm line of the tags: "13.12.2026  ИП Ромашка" (the firm's short name when the
// requisites hold one).
QString TagFooter(const QString& ownFirm, const QDate& date);

}  // namespace pricing
