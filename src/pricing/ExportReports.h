#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "platform/data/Dataset.h"
#include "platform/reportengine/PreparedReport.h"
#include "platform/reportengine/ReportPainter.h"

namespace sql {
class Connection;
using ConnectionPtr = std::shared_ptr<Connection>;
}  // namespace sql

namespace pricing {

// The printed forms over the export table ZakazExlExport (filled by TOrderPlan::FillExportTable):
// the price list ("Прайс-лист": two columns by section under the own firm's line) and the order list
// ("Список заказа": one line per row with the name, catalogue number, stock, need and purchase price).
class TExportReport {
public:
    enum class Kind { PriceList, OrderList };

    // Reads the export table now; `ownFirmLine` heads every page of the price list.
    TExportReport(const sql::ConnectionPtr& conn, Kind kind, const QString& ownFirmLine,
                  const QDate& date = QDate::currentDate());
    ~TExportReport();

    QString title() const;
    bool isEmpty() const;
    int rowCount() const { return table_.recordCount(); }
    const reportengine::PreparedReport& prepared() const { return prepared_; }
    // The preview, from which the user prints or saves a PDF.
    void Preview();
    void writePdf(const QString& path, const reportengine::PageProgress& progress = {}) const;

private:
    void buildPriceList(const QString& ownFirmLine, const QDate& date);
    void buildOrderList(const QString& ownFirmLine, const QDate& date);
    void flow(int columns, const reportengine::Band* columnHeader);

    Kind kind_;
    data::Dataset table_;
    std::shared_ptr<reportengine::Report> report_;
    reportengine::PreparedReport prepared_;
    // The band of each kind of row.
    const reportengine::Band* sectionBand_ = nullptr;
    const reportengine::Band* articleBand_ = nullptr;
    const reportengine::Band* blankBand_ = nullptr;
};

}  // namespace pricing
