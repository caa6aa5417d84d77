#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "platform/reportengine/PreparedReport.h"
#include "platform/reportengine/Report.h"
#include "shared/reportmaker/IFRExport.h"

namespace reportmaker {

class TRepColumns;

// Base of the list reports built in code at the moment of printing: the title, the report design
// and the PDF export offered by the preview.
class TMyReport {
public:
    TMyReport();
    virtual ~TMyReport();
    TMyReport(const TMyReport&) = delete;
    TMyReport& operator=(const TMyReport&) = delete;

    // Also gives the export its document title and file name.
    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }
    // The PDF export, made on first use (the documents folder is needed only for exporting).
    IFRExportPtr Export();
    // The report design as last built.
    const reportengine::Report& Report() const { return *report_; }
    // The design as last built, broken into pages (for a PDF written without the preview).
    reportengine::PreparedReport Prepare() const;
    // The date printed in the title and page header; today unless set (tests).
    void SetPrintDate(const QDate& date) { printDate_ = date; }

protected:
    reportengine::Report& design() { return *report_; }
    // Empties the design (a report object builds afresh on every show).
    void ClearReport();
    // Title band at the top, height 50: the title centred, bold 10, word-wrapped across the band;
    // the date at the left, size 8.
    void AddTitleBand();
    // Page header 5 below the title, height 25: the date at the left, the header text centred
    // (size 7) between them, "стр [PAGE#]" at the right edge.
    void AddPageHeader(const QString& text, bool onFirstPage);
    // The column header band of the columns at headerTop (repeated on every page), the data band
    // named dataBand 10 below it (rows grow for long texts) and an empty footer 10 below that.
    static void AddColumnBands(reportengine::DataSection& section, const TRepColumns& columns,
                               const data::Dataset* dataset, double headerTop, const QString& dataBand);
    // Breaks the design into pages and shows them in the preview, whose PDF button uses Export().
    void Preview();
    QString dateText() const;

private:
    QString title_;
    IFRExportPtr export_;
    std::shared_ptr<reportengine::Report> report_;
    QDate printDate_;
};

}  // namespace reportmaker
