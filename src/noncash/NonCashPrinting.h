#pragma once

#include <QString>
#include <memory>

#include "platform/data/MemTable.h"
#include "platform/reportengine/PreparedReport.h"
#include "platform/sql/Connection.h"

namespace noncash {

// The two printed documents of a non-cash invoice: the invoice ("Счет", headed "Счет-фактура №",
// design Templ/Invoice.xml) and the delivery note ("Накладная", Templ/Bill.xml).
enum class BznDocument { Invoice, Bill };

// The print options of the window's tab "Печать документов": each part is printed unless left out.
struct BznPrintOptions {
    bool date = true;
    bool number = true;
    bool buyer = true;
    // The payload of the print commands: 0 prints the part, 1 leaves it out (date, number, buyer).
    static BznPrintOptions FromRadios(int date, int number, int buyer) {
        return {date == 0, number == 0, buyer == 0};
    }
};

// Prints an invoice's documents, headless: the window "Безнал" and `tovarix-admin print … invoice`
// run this same code. The design names no dataset; its fields are bound by name to the datasets
// this object fills from the database: the invoice (idaccnt, numaccnt, data), its lines (mark,
// edizmlookup, amount, price, onsum), its power of attorney (doveren, person), the own firm
// printed as supplier (slname … slgosreg, note) and, unless left out, the buyer (brname …). The
// variables are totsum (the sum of the lines, empty without lines), docdate and docnum. The prepared
// report reads these datasets, so this object must outlive it.
class NonCashPrinting {
public:
    // "Templ" beside the program.
    static QString DefaultTemplateFolder();
    static QString TemplateFile(BznDocument document);  // "Invoice.xml", "Bill.xml"
    static QString NoOwnFirmMessage();

    explicit NonCashPrinting(sql::ConnectionPtr connection, QString templateFolder = DefaultTemplateFolder());
    ~NonCashPrinting();

    // idaccnt: the invoice's code; 0 prints the form with empty date, number and lines (the window
    // without an invoice). seller: the own firm's idr, 0 for the first own firm by short name.
    // buyer: the buyer's idr printed when the invoice has none (the buyer chosen in the window).
    // Raises ENonCashError for an invoice or an own firm that is not there and EReportDesignError
    // for a missing or broken design; nothing is prepared then.
    reportengine::PreparedReport Prepare(BznDocument document, int idaccnt, int seller,
                                         BznPrintOptions options, int buyer = 0);
    // The design's description, " №" and the printed number: "Счет №15", "Накладная №". The PDF's
    // title; its proposed file name has "_" for every ".".
    QString Title() const { return title_; }
    // Prepares and shows the preview, which prints and saves as PDF (the save dialog starts in the
    // documents folder, which must exist or be made before anything is shown).
    void Show(BznDocument document, int idaccnt, int seller, BznPrintOptions options, int buyer = 0);

private:
    sql::ConnectionPtr c_;
    QString templates_;
    QString title_;
    std::unique_ptr<data::MemTable> invoice_, lines_, doveren_, seller_, buyer_;
};

}  // namespace noncash
