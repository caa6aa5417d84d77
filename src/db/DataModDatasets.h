#pragma once

#include <functional>
#include <vector>

#include "core/DMListnr.h"
#include "core/IWaybillHost.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/sql/Connection.h"

class IWaybillWindow;

namespace db {

class DbConnector;

// A statement run on the module's connection without a result set; its users set the text.
struct TModuleCommand {
    QString text;
    sql::Params params;
};

// The shared datasets of the main data module: the current waybill and its lines with their
// calculated and looked-up columns, the goods and unit lookups, the counterparty lists, the kinds,
// the persons and the export table, with the rules that keep waybill lines consistent. They are
// bound to the module's connection in the order below, which is also the order they are opened in
// at connect time.
class TDataModDatasets : public IWaybillHost {
public:
    TDataModDatasets();
    ~TDataModDatasets() override;
    TDataModDatasets(const TDataModDatasets&) = delete;
    TDataModDatasets& operator=(const TDataModDatasets&) = delete;

    data::Dataset Edizm{QStringLiteral("Edizm")};
    data::Dataset NakladQuery{QStringLiteral("NakladQuery")};
    data::Dataset JournalQuery{QStringLiteral("JournalQuery")};
    data::Dataset OwnerTable{QStringLiteral("OwnerTable")};
    data::Dataset RekvTable{QStringLiteral("RekvTable")};
    data::Dataset OtkogoQuery{QStringLiteral("OtkogoQuery")};
    data::Dataset KomuQuery{QStringLiteral("KomuQuery")};
    data::Dataset AnyDataSet{QStringLiteral("AnyDataSet")};
    data::Dataset BuyerDataSet{QStringLiteral("BuyerDataSet")};
    data::Dataset EdizmQuery{QStringLiteral("EdizmQuery")};
    data::Dataset GoodsTable{QStringLiteral("GoodsTable")};
    data::Dataset qrySPD{QStringLiteral("qrySPD")};
    data::Dataset qryKind{QStringLiteral("qryKind")};
    data::Dataset ZakazTable{QStringLiteral("ZakazTable")};
    data::Dataset qrySumAmnt{QStringLiteral("qrySumAmnt")};
    data::Dataset dstPerson{QStringLiteral("dstPerson")};
    data::Dataset GooLKP{QStringLiteral("GooLKP")};

    data::DataSource EdDataSrc;
    data::DataSource NakladDataSrc;
    data::DataSource JournalDataSrc;
    data::DataSource KindDataSrc;
    data::DataSource GoodsTableDataSrc;
    data::DataSource OwnerDataSrc;
    data::DataSource RekvDataSrc;
    data::DataSource OtkogoDataSrc;
    data::DataSource KomuDataSrc;
    data::DataSource BuyerDataSrc;
    data::DataSource SPDDataSrc;
    data::DataSource dsPerson;

    TModuleCommand AnyCmd;
    TModuleCommand DeleteGoodsCmd;
    TModuleCommand QWSoldCmd;

    // The datasets in binding order.
    std::vector<data::Dataset*> BoundDatasets();
    // Points every dataset at the connection (null: none).
    void SetConnection(const sql::ConnectionPtr& connection);
    // Binds every dataset to the connector, in order, so it opens and closes them with MakConn.
    void BindTo(DbConnector& connector);
    // Runs a command on the module's connection; raises sql::EDatabaseError when not connected.
    int Execute(const TModuleCommand& command);

    // The waybill window while it exists (installed and cleared by the waybills module), and the
    // way to create it on demand.
    void SetWaybillWindow(IWaybillWindow* window) { waybillWindow_ = window; }
    IWaybillWindow* WaybillWindow() const { return waybillWindow_; }
    void SetWaybillWindowFactory(std::function<void()> create) { createWaybillWindow_ = std::move(create); }

    // Creates the module's broker listener, registers it and hands it the module.
    void RegisterListener(QObject* module);
    const std::shared_ptr<TDMListnr>& Listener() const { return listener_; }
    // Closes and reopens the waybill list; whether it holds a waybill.
    bool ReopenWaybillsHasRows();

    // IWaybillHost (the broker listener of the module)
    data::Dataset* WaybillHeaders() override { return &NakladQuery; }
    void EnsureWaybillWindow() override;
    void ShowWaybillWindow() override;

    // The requisites lists (all requisites, buyers, own firms) follow a change made in the
    // requisites window; closed lists stay closed.
    void RequisitesChanged();

    // The statement of GoodsTable: every article with its number as text in ID, plus one all-null
    // row with an empty ID, so that the article pickers offer an empty choice.
    static QString GoodsTableSql();

private:
    void declareFields();
    void declareJournalFields();
    void installJournalRules();
    void installOtherRules();
    void calcJournalFields(data::Dataset& ds);

    sql::ConnectionPtr connection_;
    std::shared_ptr<TDMListnr> listener_;
    IWaybillWindow* waybillWindow_ = nullptr;
    std::function<void()> createWaybillWindow_;
};

}  // namespace db
