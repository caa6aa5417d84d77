#pragma once

#include <QString>
#include <memory>

#include "platform/data/MemTable.h"
#include "platform/reportengine/PreparedReport.h"
#include "platform/sql/Connection.h"

namespace payorders {

// The printed payment order: the designed form "PlatezhkaDocument.xml" of the template folder, the
// order twice on one A4 page, with the payer's and the recipient's requisites, the date written
// out ("5 марта 2024  г.") and the amount in words. The window's "Документ" and
// `tovarix-admin print … payorder` use it alike; it holds the datasets the prepared report reads.
class TFPlatezhkaDocument {
public:
    // "Templ" beside the program.
    static QString DefaultTemplateFolder();

    TFPlatezhkaDocument(sql::ConnectionPtr connection, qint64 idplat,
                        QString templateFolder = DefaultTemplateFolder());
    ~TFPlatezhkaDocument();

    // Raises EPlatezhkaError for an order that is not there, EReportDesignError for a broken form.
    reportengine::PreparedReport Prepare();
    // "Платежное поручение №12": the PDF's title and file name.
    QString Title() const;
    // Prepares and shows the preview; the preview prints and saves as PDF.
    void Show();

private:
    sql::ConnectionPtr c_;
    qint64 idplat_;
    QString templates_;
    std::unique_ptr<data::MemTable> order_, payer_, recipient_;
};

}  // namespace payorders
