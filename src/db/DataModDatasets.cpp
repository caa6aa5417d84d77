/*
 * Configures the shared datasets of the data module: their SQL, fields, data sources,
 * master-detail links and event rules, all set in the constructor before any connection exists.
 * BindTo gives each dataset an open callback. When the dataset being opened is not on the
 * connector's current MakConn, the callback first moves every bound dataset to it, then opens the
 * dataset. JournalQuery holds the lines of a waybill and follows the current NakladQuery row. It
 * carries calculated and lookup fields plus rules for saving, deleting and dropping incomplete
 * lines. The waybill window, when one exists, is told about new lines, goods scrolls and waybill
 * changes.
 */
#include "db/DataModDatasets.h"

#include "core/Broker.h"
#include "core/ExecSQLListener.h"
#include "core/IWaybillWindow.h"
#include "db/DbConnector.h"
#include "platform/data/Money.h"

namespace db {

using data::FieldType;

namespace {

// Close then open, so the query is read again with its current parameters and master row.
void reopen(data::Dataset& ds) {
    ds.close();
    ds.open();
}

// A dataset not yet opened stays closed, so a change never forces it to be read.
void reopenIfOpen(data::Dataset& ds) {
    if (ds.isActive()) reopen(ds);
}

// The requisites columns shared by RekvTable, BuyerDataSet and qrySPD.
void declareRekvizit(data::Dataset& ds, bool withGosreg) {
    // The sizes are the lengths of the text columns; gosreg is declared only for RekvTable, the
    // one that passes true.
    ds.addField(QStringLiteral("idr"), FieldType::AutoInc);
    ds.addField(QStringLiteral("name"), FieldType::String, 255);
    ds.addField(QStringLiteral("nik"), FieldType::String, 50);
    ds.addField(QStringLiteral("okpo"), FieldType::String, 50);
    ds.addField(QStringLiteral("rs"), FieldType::String, 50);
    ds.addField(QStringLiteral("svid"), FieldType::String, 50);
    ds.addField(QStringLiteral("inn"), FieldType::String, 50);
    ds.addField(QStringLiteral("adr"), FieldType::String, 255);
    ds.addField(QStringLiteral("tel"), FieldType::String, 255);
    ds.addField(QStringLiteral("mfo"), FieldType::String, 50);
    ds.addField(QStringLiteral("bank"), FieldType::String, 255);
    ds.addField(QStringLiteral("special"), FieldType::Integer);
    if (withGosreg) ds.addField(QStringLiteral("gosreg"), FieldType::String, 255);
}

}  // namespace

// Only configures the datasets; none is opened here, and none has a connection until
// SetConnection.
TDataModDatasets::TDataModDatasets() {
    Edizm.setSql(QStringLiteral("select * from Edizm order by ed"));
    NakladQuery.setSql(QStringLiteral("select * from Naklad order by idnakl;"));
    JournalQuery.setSql(
        QStringLiteral("select idoper,idgoods,amount,price,zak,frest,idnakl,ided,catnomer, Sum(amount) as "
                       "sumamount from Journal "
                       "where idnakl=:idnakl group by  "
                       "idoper,idgoods,amount,price,zak,frest,idnakl,ided,catnomer order by idoper;"));
    JournalQuery.setUpdateTable(QStringLiteral("Journal"));
    // Gives :idnakl a value before the first open.
    JournalQuery.setParam(QStringLiteral("idnakl"), 0);
    OwnerTable.setSql(QStringLiteral("select * from Owner"));
    RekvTable.setSql(QStringLiteral("select * from Rekvizit"));
    // OtkogoQuery and KomuQuery read the same Owner list, with its columns renamed id and name.
    OtkogoQuery.setSql(QStringLiteral("select idow as id, owner as name from Owner;"));
    KomuQuery.setSql(QStringLiteral("select idow as id, owner as name from Owner;"));
    AnyDataSet.setSql(QStringLiteral("select * from Goods"));
    // special is the group index plus one, so special=3 selects the buyers here and special=1 in
    // qrySPD selects the seller.
    BuyerDataSet.setSql(QStringLiteral("select * from Rekvizit where (special=3)  order by nik"));
    EdizmQuery.setSql(QStringLiteral("select e.ed as edizm,g.idgoods from Goods g inner join Edizm e on") +
                      QStringLiteral(" g.ided=e.ided;"));
    GoodsTable.setParamCheck(false);
    GoodsTable.setSql(GoodsTableSql());
    GoodsTable.setUpdateTable(QStringLiteral("Goods"));
    qrySPD.setSql(QStringLiteral("select * from Rekvizit where (special=1)  order by name;"));
    qryKind.setSql(QStringLiteral("select * from Kind order by kind;"));
    ZakazTable.setSql(QStringLiteral("select * from ZakazExlExport order by id;"));
    qrySumAmnt.setSql(QStringLiteral(
        "select Sum(amount) as sumamnt, idgoods from Journal where idnakl=:idnakl group by idgoods;"));
    qrySumAmnt.setParam(QStringLiteral("idnakl"), 0);
    dstPerson.setSql(QStringLiteral("select idprsn, name from Person order by name;"));
    GooLKP.setSql(QStringLiteral("select idgoods, mark, rest1, rest2, hidden from Goods order by mark;"));

    // Run through Execute, with idtype and idgoods taken from the command's params.
    DeleteGoodsCmd.text = QStringLiteral("delete * from Goods where idtype=:idtype and idgoods=:idgoods;");
    // The text is the name of a stored query of the file, not SQL.
    QWSoldCmd.text = QStringLiteral("QWSold");

    // Each data source ties one dataset to the widgets and master links that use it.
    NakladDataSrc.setDataset(&NakladQuery);
    JournalDataSrc.setDataset(&JournalQuery);
    KindDataSrc.setDataset(&qryKind);
    GoodsTableDataSrc.setDataset(&GoodsTable);
    OwnerDataSrc.setDataset(&OwnerTable);
    RekvDataSrc.setDataset(&RekvTable);
    OtkogoDataSrc.setDataset(&OtkogoQuery);
    KomuDataSrc.setDataset(&KomuQuery);
    BuyerDataSrc.setDataset(&BuyerDataSet);
    SPDDataSrc.setDataset(&qrySPD);
    dsPerson.setDataset(&dstPerson);

    // The lines and the per-article totals follow the current waybill.
    JournalQuery.setMasterSource(&NakladDataSrc);
    qrySumAmnt.setMasterSource(&NakladDataSrc);

    // The lists as long as the goods or the waybills are read when a window first needs them, not
    // at connect time. GoodsTable is the one kept from connect time on: the catalogue reopens it after
    // each stored change of an article, and until then the pickers show the goods as they were.
    for (data::Dataset* ds :
         {&NakladQuery, &JournalQuery, &AnyDataSet, &EdizmQuery, &ZakazTable, &qrySumAmnt, &GooLKP})
        ds->setFetchOnDemand(true);

    declareFields();
    installJournalRules();
    installOtherRules();
}

TDataModDatasets::~TDataModDatasets() {
    // Details first: they are linked to the waybill list.
    JournalQuery.setMasterSource(nullptr);
    qrySumAmnt.setMasterSource(nullptr);
}

// All three lists read Rekvizit, so each one already open is read again to show a stored change.
void TDataModDatasets::RequisitesChanged() {
    for (data::Dataset* ds : {&RekvTable, &BuyerDataSet, &qrySPD}) reopenIfOpen(*ds);
}

// The first select gives every article with ID, which is idgoods turned into text by the & ""
// concatenation. The union adds one row of nulls with an empty ID. Because union drops duplicate
// rows, that row appears once however many articles there are, and not at all when Goods is empty.
QString TDataModDatasets::GoodsTableSql() {
    return QStringLiteral(
               "select idgoods, idtype, catnomer, mark, ided, price, zak, rest1, rest2, hidden, chk, sold, "
               "[idgoods] & \"\" as ID  from Goods order by idgoods") +
           QLatin1Char('\n') +
           QStringLiteral(
               "union select null, null, null, null, null, null, null, null, null, null, null, null, \"\" as "
               "ID "
               "from Goods");
}

// This order is the binding order in BindTo and the order in which SetConnection hands out the
// connection.
std::vector<data::Dataset*> TDataModDatasets::BoundDatasets() {
    return {&Edizm,     &NakladQuery, &JournalQuery, &OwnerTable, &RekvTable,  &OtkogoQuery,
            &KomuQuery, &AnyDataSet,  &BuyerDataSet, &EdizmQuery, &GoodsTable, &qrySPD,
            &qryKind,   &ZakazTable,  &qrySumAmnt,   &dstPerson,  &GooLKP};
}

void TDataModDatasets::SetConnection(const sql::ConnectionPtr& connection) {
    // Also kept for Execute, which uses this connection and not a dataset's.
    connection_ = connection;
    for (data::Dataset* ds : BoundDatasets()) ds->setConnection(connection);
}

void TDataModDatasets::BindTo(DbConnector& connector) {
    for (data::Dataset* ds : BoundDatasets()) {
        connector.bindDataset(
            ds->name(),
            [this, ds, &connector] {
                // A dataset opened after a reconnect finds its connection stale and moves every
                // bound dataset, not only itself, to the new MakConn.
                if (ds->connection() != connector.MakConn()) SetConnection(connector.MakConn());
                // An already open dataset is left as it is, without being read again.
                if (!ds->isActive()) ds->open();
            },
            [ds] { ds->close(); });
    }
}

int TDataModDatasets::Execute(const TModuleCommand& command) {
    // Without a connection the command fails before reaching the database; otherwise the result of
    // the connection's execute is returned.
    if (!connection_) throw sql::EDatabaseError(QStringLiteral("Не удалось подключить базу данных"));
    return connection_->execute(command.text, command.params);
}

void TDataModDatasets::RegisterListener(QObject* module) {
    TExecSQLListener::Instance();  // the SQL listener serves every module from now on
    // A listener from an earlier call is unregistered before the new one replaces it, so the
    // mediator holds only the latest listener of this object.
    if (listener_) Broker::GetMediator().Unregister(listener_.get());
    listener_ = std::make_shared<TDMListnr>();
    Broker::GetMediator().Register(listener_.get());
    listener_->SetComponent(module);
}

bool TDataModDatasets::ReopenWaybillsHasRows() {
    if (!NakladQuery.connection()) return false;
    // The list is reopened in any case. With fetch on demand its rows may stay unread; then
    // min(idnakl) answers instead, being null only when Naklad has no rows.
    reopen(NakladQuery);
    if (NakladQuery.rowsFetched()) return !NakladQuery.isEmpty();
    // The waybills are not read for this question.
    return !NakladQuery.connection()->scalar(QStringLiteral("select min(idnakl) from Naklad")).isNull();
}

void TDataModDatasets::EnsureWaybillWindow() {
    // The factory runs only when it is set and no waybill window exists yet, so at most one window
    // is created this way.
    if (!waybillWindow_ && createWaybillWindow_) createWaybillWindow_();
}

void TDataModDatasets::ShowWaybillWindow() {
    if (waybillWindow_) waybillWindow_->ShowWindow();
}

void TDataModDatasets::declareFields() {
    Edizm.addField(QStringLiteral("ided"), FieldType::AutoInc);
    Edizm.addField(QStringLiteral("ed"), FieldType::String, 50);

    // idnakl is the key of the waybill and is compared in the WHERE of generated writes.
    NakladQuery.addField(QStringLiteral("idnakl"), FieldType::AutoInc)
        .setUpdateFlags(data::InKey | data::InWhere);
    NakladQuery.addField(QStringLiteral("data"), FieldType::DateTime);
    for (const char* name : {"idow", "otkogo", "komu", "idk"})
        NakladQuery.addField(QString::fromLatin1(name), FieldType::Integer);
    NakladQuery.addField(QStringLiteral("done"), FieldType::Boolean);
    NakladQuery.addField(QStringLiteral("idprsn"), FieldType::Integer);
    NakladQuery.addField(QStringLiteral("notes"), FieldType::String, 255);

    declareRekvizit(RekvTable, true);
    declareRekvizit(BuyerDataSet, false);
    declareRekvizit(qrySPD, false);

    GoodsTable.addField(QStringLiteral("idgoods"), FieldType::AutoInc);
    GoodsTable.addField(QStringLiteral("idtype"), FieldType::Integer);
    GoodsTable.addField(QStringLiteral("catnomer"), FieldType::String, 100);
    GoodsTable.addField(QStringLiteral("mark"), FieldType::String, 255);
    GoodsTable.addField(QStringLiteral("ided"), FieldType::Integer);
    for (const char* name : {"price", "zak", "rest1", "rest2"})
        GoodsTable.addField(QString::fromLatin1(name), FieldType::Float);
    // hidden stays in the data but is not shown.
    GoodsTable.addField(QStringLiteral("hidden"), FieldType::Boolean).setVisible(false);
    // ID is produced by the SQL as the text of idgoods, so it cannot be edited.
    GoodsTable.addField(QStringLiteral("ID"), FieldType::String, 255).setReadOnly(true);
    GoodsTable.addField(QStringLiteral("chk"), FieldType::Boolean);
    GoodsTable.addField(QStringLiteral("sold"), FieldType::Float);

    EdizmQuery.addField(QStringLiteral("edizm"), FieldType::String, 50);
    EdizmQuery.addField(QStringLiteral("idgoods"), FieldType::Integer);

    ZakazTable.addField(QStringLiteral("tname"), FieldType::String, 50);
    ZakazTable.addField(QStringLiteral("mark"), FieldType::String, 255);
    ZakazTable.addField(QStringLiteral("catnomer"), FieldType::String, 50);
    ZakazTable.addField(QStringLiteral("zak"), FieldType::Float).setDisplayFormat(data::moneyFormat());
    ZakazTable.addField(QStringLiteral("sold"), FieldType::Float).setDisplayFormat(QStringLiteral("0.#"));
    ZakazTable.addField(QStringLiteral("rest"), FieldType::Float).setDisplayFormat(QStringLiteral("0.#"));
    ZakazTable.addField(QStringLiteral("id"), FieldType::AutoInc);
    ZakazTable.addField(QStringLiteral("idtype"), FieldType::Integer);

    qrySumAmnt.addField(QStringLiteral("sumamnt"), FieldType::Float);
    qrySumAmnt.addField(QStringLiteral("idgoods"), FieldType::Integer);

    dstPerson.addField(QStringLiteral("idprsn"), FieldType::AutoInc);
    dstPerson.addField(QStringLiteral("name"), FieldType::String, 255);

    GooLKP.addField(QStringLiteral("idgoods"), FieldType::AutoInc);
    GooLKP.addField(QStringLiteral("mark"), FieldType::String, 255);
    GooLKP.addField(QStringLiteral("rest1"), FieldType::Float);
    GooLKP.addField(QStringLiteral("rest2"), FieldType::Float);
    GooLKP.addField(QStringLiteral("hidden"), FieldType::Boolean);

    declareJournalFields();
}

void TDataModDatasets::declareJournalFields() {
    data::Dataset& j = JournalQuery;
    // Wraps the three field names into a LookupDef on the given dataset.
    const auto lookup = [](data::Dataset* ds, const char* key, const char* lookupKey, const char* result) {
        return data::LookupDef{ds, QString::fromLatin1(key), QString::fromLatin1(lookupKey),
                               QString::fromLatin1(result)};
    };
    j.addField(QStringLiteral("idoper"), FieldType::AutoInc);
    j.addField(QStringLiteral("idgoods"), FieldType::Integer);
    j.addField(QStringLiteral("amount"), FieldType::Float).setDisplayFormat(QStringLiteral("0.####"));
    j.addField(QStringLiteral("price"), FieldType::Float).setDisplayFormat(data::moneyFormat());
    j.addField(QStringLiteral("zak"), FieldType::Float).setDisplayFormat(data::moneyFormatExtra());
    j.addField(QStringLiteral("frest"), FieldType::Float).setDisplayFormat(QStringLiteral("0.####"));
    j.addField(QStringLiteral("idnakl"), FieldType::Integer);
    j.addCalcField(QStringLiteral("percent"), FieldType::Float);
    j.addCalcField(QStringLiteral("onsum"), FieldType::Currency).setDisplayFormat(data::moneyFormat());
    j.addCalcField(QStringLiteral("onsumzak"), FieldType::Float).setDisplayFormat(data::moneyFormat());
    // The article name comes from GooLKP, matched by idgoods.
    j.addLookupField(QStringLiteral("idgoodslookup"), FieldType::String, 255,
                     lookup(&GooLKP, "idgoods", "idgoods", "mark"))
        .setDisplayLabel(QStringLiteral("название"));
    j.addCalcField(QStringLiteral("recnomer"), FieldType::Integer);
    // The stock figures rest1 and rest2 come from GoodsTable, not from GooLKP.
    j.addLookupField(QStringLiteral("restlookup1"), FieldType::Float, 0,
                     lookup(&GoodsTable, "idgoods", "idgoods", "rest1"))
        .setDisplayLabel(QStringLiteral("числится1"))
        .setDisplayFormat(QStringLiteral("0.####"));
    j.addLookupField(QStringLiteral("restlookup2"), FieldType::Float, 0,
                     lookup(&GoodsTable, "idgoods", "idgoods", "rest2"))
        .setDisplayLabel(QStringLiteral("числится2"))
        .setDisplayFormat(QStringLiteral("0.####"));
    // edizm is found through the article (EdizmQuery by idgoods); edizm1 through the line's own
    // ided in Edizm.
    j.addLookupField(QStringLiteral("edizm"), FieldType::String, 50,
                     lookup(&EdizmQuery, "idgoods", "idgoods", "edizm"))
        .setDisplayLabel(QStringLiteral("ед.изм"));
    j.addLookupField(QStringLiteral("edizm1"), FieldType::String, 50, lookup(&Edizm, "ided", "ided", "ed"))
        .setDisplayLabel(QStringLiteral("ед.изм"));
    j.addField(QStringLiteral("ided"), FieldType::Integer);
    j.addCalcField(QStringLiteral("nacenka"), FieldType::Float).setDisplayFormat(data::moneyFormat());
    j.addField(QStringLiteral("catnomer"), FieldType::String, 255);
    j.addLookupField(QStringLiteral("sumamount"), FieldType::Float, 0,
                     lookup(&qrySumAmnt, "idgoods", "idgoods", "sumamnt"));
    j.addLookupField(QStringLiteral("idlookup"), FieldType::String, 255,
                     lookup(&GoodsTable, "idgoods", "idgoods", "ID"));
}

void TDataModDatasets::calcJournalFields(data::Dataset& ds) {
    // An empty list gets no figures unless a new row is being inserted.
    if (ds.isEmpty() && ds.state() != data::DatasetState::Insert) return;
    try {
        const data::Field& amount = ds.field(QStringLiteral("amount"));
        const data::Field& price = ds.field(QStringLiteral("price"));
        const data::Field& zak = ds.field(QStringLiteral("zak"));
        const double a = amount.asFloat(), p = price.asFloat(), z = zak.asFloat();
        // Without a positive purchase price zak, percent and nacenka keep their earlier values.
        // For example, price 120, zak 100 and amount 3 give percent 20, nacenka 60, onsum 360 and
        // onsumzak 300.
        if (z > 0) {
            ds.field(QStringLiteral("percent")).setValue((p / z - 1) * 100);
            ds.field(QStringLiteral("nacenka")).setValue((p - z) * a);
        }
        ds.field(QStringLiteral("onsum")).setValue(a * p);
        ds.field(QStringLiteral("onsumzak")).setValue(a * z);
        const int recNo = ds.recNo();
        // When bof and eof both hold the row is numbered 1; otherwise a positive recNo is used,
        // and a row whose recNo is 0 or below keeps its earlier recnomer.
        if (ds.bof() && ds.eof())
            ds.field(QStringLiteral("recnomer")).setValue(1);
        else if (recNo > 0)
            ds.field(QStringLiteral("recnomer")).setValue(recNo);
    } catch (const Exception&) {
        // A row whose figures cannot be computed shows what was set before the error.
    }
}

void TDataModDatasets::installJournalRules() {
    data::Dataset& j = JournalQuery;
    // Runs calcJournalFields for every row the dataset calculates.
    j.onCalcFields = [this](data::Dataset& ds) { calcJournalFields(ds); };

    j.afterOpen = [](data::Dataset& ds) {
        // Lines are identified by idoper alone when saved; idnakl is written and compared.
        for (const auto& f : ds.fields()) {
            // Calculated and lookup columns never take part in a write.
            if (f->isCalculated() || f->isLookup())
                f->setUpdateFlags(data::NoUpdate);
            else if (f->name() == QLatin1String("idoper"))
                f->setUpdateFlags(data::InKey | data::InWhere | data::InUpdate);
            else if (f->name() == QLatin1String("idnakl"))
                f->setUpdateFlags(data::InWhere | data::InUpdate);
            else
                f->setUpdateFlags(data::InUpdate);
        }
    };

    j.beforeInsert = [this](data::Dataset&) {
        // The waybill window clears its line pickers before a new line starts.
        if (waybillWindow_) waybillWindow_->ResetLinePickers();
    };

    j.onNewRecord = [this](data::Dataset& ds) {
        // A new line starts without an article and carries the current waybill's idnakl, or null
        // when the waybill list is closed; onUpdateData below drops it while either stays null.
        ds.field(QStringLiteral("idgoods")).clear();
        ds.field(QStringLiteral("idnakl"))
            .setValue(NakladQuery.isActive() ? NakladQuery.value(QStringLiteral("idnakl")) : QVariant());
    };

    // After a save every column of the line is read back (the generated write re-reads the row by
    // idoper), so the new idoper shows at once; the per-article totals follow.
    j.afterPost = [this](data::Dataset&) {
        // The totals are read again only once qrySumAmnt has a connection.
        if (qrySumAmnt.connection()) reopen(qrySumAmnt);
    };

    j.beforeDelete = [](data::Dataset& ds) {
        // A pending edit is posted first; with two or fewer rows the list is refreshed before the
        // delete goes ahead.
        ds.checkBrowseMode();
        if (ds.recordCount() <= 2) ds.refresh();
    };

    // A line that cannot be saved stays in edit state without a message.
    j.onPostError = [](data::Dataset&, const Exception&, data::DataAction& action) {
        action = data::DataAction::Abort;
    };

    j.onWillChangeRecord = [](data::Dataset&, data::RecordChangeReason reason, bool& cancel) {
        // Undoing the changes of an edited line is refused; any other record change goes ahead.
        if (reason == data::RecordChangeReason::UndoUpdate) cancel = true;
    };

    // A line without an article or without a waybill is dropped instead of being saved.
    JournalDataSrc.onUpdateData = [](data::DataSource& src) {
        data::Dataset* ds = src.dataset();
        // Only a row in edit state is checked; a browsed row is left alone.
        if (!ds || !ds->isEditing()) return;
        if (ds->field(QStringLiteral("idgoods")).isNull() || ds->field(QStringLiteral("idnakl")).isNull())
            ds->cancel();
    };
}

void TDataModDatasets::installOtherRules() {
    NakladQuery.beforePost = [](data::Dataset& ds) {
        // A waybill without a person is stored with idprsn 0 rather than null.
        if (ds.field(QStringLiteral("idprsn")).isNull()) ds.field(QStringLiteral("idprsn")).setValue(0);
    };

    NakladDataSrc.onDataChange = [this](data::DataSource& src, data::Field*) {
        data::Dataset* ds = src.dataset();
        if (!waybillWindow_ || !ds || !ds->isActive()) return;
        // On each change of the waybill row the toolbar is enabled while at least one waybill
        // exists, and the window adjusts to the row's idk, idow and done.
        waybillWindow_->SetToolbarEnabled(ds->recordCount() >= 1);
        waybillWindow_->AdjustToWaybill(ds->field(QStringLiteral("idk")).asInteger(),
                                        ds->field(QStringLiteral("idow")).asInteger(),
                                        ds->field(QStringLiteral("done")).asBoolean());
    };

    // The buyer list follows edits of the requisites.
    RekvTable.afterPost = [this](data::Dataset&) {
        // Only reopened once BuyerDataSet has a connection.
        if (BuyerDataSet.connection()) reopen(BuyerDataSet);
    };

    GoodsTable.afterScroll = [this](data::Dataset&) {
        // While a line is being edited, moving through the goods list hands the selected article
        // to the waybill window.
        if (waybillWindow_ && JournalQuery.isEditing()) waybillWindow_->TakeSelectedArticle();
    };
}

}  // namespace db
