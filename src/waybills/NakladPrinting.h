#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "platform/Exception.h"
#include "platform/data/MemTable.h"
#include "platform/reportengine/PreparedReport.h"
#include "platform/sql/Connection.h"

namespace waybills {

// A waybill form that cannot be printed; the message is the one the user sees.
TOVARIX_EXCEPTION(ENakladPrintError, Exception)
// The own firm chosen for a form is not in the requisites.
TOVARIX_EXCEPTION(ENoOwnFirm, ENakladPrintError)

// The four printed forms of a waybill, headless: the window's print entries and
// `tovarix-admin print` run this same code. The sales receipt and the customer waybill fill the
// spreadsheet templates "Chek.xl" and "Nakladna.xl" of the template folder into a new workbook; the
// waybill with requisites is the designed form "NaklWithRkvzt.xml"; the internal waybill is laid out
// in code. The prepared reports read the datasets this object holds, so it must outlive them.
class TNakladPrinting {
public:
    // "Templ" beside the program.
    static QString DefaultTemplateFolder();
    static QString NoOwnFirmMessage();  // "Заполните реквизиты Предпринимателя в справочнике \"Реквизиты\""

    explicit TNakladPrinting(sql::ConnectionPtr connection, QString templateFolder = DefaultTemplateFolder());
    ~TNakladPrinting();

    // "Товарный чек" of the lines named by linesCondition (an SQL condition on Journal, as the
    // lines grid gives it) on behalf of the own firm idr, written to outPath (.xlsx).
    void SalesReceipt(qint64 idr, qint64 idnakl, const QString& linesCondition, const QString& outPath);
    // "Накладная" for the customer; its lines are numbered 1, 2, 3 in the order of the names.
    void CustomerWaybill(qint64 idr, qint64 idnakl, const QString& linesCondition, const QString& outPath);
    // "Накладная с реквизитами" of a sale, every line.
    reportengine::PreparedReport RequisitesWaybill(qint64 idr, qint64 idnakl);
    // The internal waybill, every line.
    reportengine::PreparedReport InternalWaybill(qint64 idnakl);

    // Lines of a whole waybill as a condition for the two spreadsheet forms.
    static QString WholeWaybill(qint64 idnakl);
    // The amount in words of the report engine's function module.
    static QString AmountInWords(double total);
    // A free name in folder for a document: "<name>.xlsx", else "<name>_1.xlsx", …
    static QString FreeFileName(const QString& folder, const QString& name, const QString& extension);
    // The title of the shown report (PDF document title and file name).
    QString Title() const { return title_; }

private:
    struct Firm {
        QString name, nik, tel, adr, okpo;
    };
    Firm readFirm(qint64 idr, bool requisites);
    QDate waybillDate(qint64 idnakl);
    double linesTotal(const QString& condition);
    QString templatePath(const QString& name) const;

    sql::ConnectionPtr c_;
    QString templates_;
    QString title_;
    std::unique_ptr<data::Dataset> list_;
    std::unique_ptr<data::MemTable> header_, firm_, lines_;
};

}  // namespace waybills
