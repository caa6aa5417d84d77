#pragma once

#include <QString>
#include <memory>

#include "platform/reportengine/Report.h"

namespace data {
class Dataset;
}

namespace waybills {

// What the internal waybill prints above its lines.
struct NaklRepHeader {
    QString number;
    QString kind;          // the text of the window's kind field
    QString date;          // dd.mm.yyyy
    QString counterparty;  // "Отдел:  Магазин           Кому:  Розница"
};

// "Накладная", the internal waybill for the staff: A4 portrait, 10 mm margins, printed even when
// empty. Its line band holds the article's code where the name starts, the name moved to the right.
// The lines dataset gives recnomer, idlookup (code), idgoodslookup (name), edizm, amount, price and
// onsum; it must outlive the report.
class TFNaklRep {
public:
    static std::shared_ptr<reportengine::Report> Build(const data::Dataset& lines,
                                                       const NaklRepHeader& header);
};

}  // namespace waybills
