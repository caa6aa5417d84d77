/*
 * Builds the posted waybill lines of one kind as two lists: the buyer's lines not yet on an
 * invoice (unbilled) and the lines bound to one invoice (billed). Both lists use one column query
 * and one field layout, and onsum is computed for each row from price and amount. A bind command
 * sent to an unbilled list's listener, or an unbind sent to a billed list's listener, first
 * filters the payload down to keys that list holds. It then calls the ledger on the shared
 * connection, refreshes its own list and sends a follow-up command so the opposite list reloads.
 * The factory functions wrap each data object in its provider and turn any creation failure into
 * that list's own error type.
 */
#include "noncash/Produced.h"

#include "core/Broker.h"
#include "noncash/NonCashErrors.h"
#include "noncash/NonCashLedger.h"
#include "noncash/NonCashMoney.h"
#include "noncash/SharedConnection.h"
#include "platform/data/Dataset.h"

namespace noncash {

namespace {

// The article's name and unit come with the line, so the lists need no goods lookup of their own.
const char* const kLineColumns =
    "select n.data, n.idnakl, j.idgoods, g.mark, e.ed as edizm, j.amount, j.price, j.idaccnt, j.idoper from "
    "((Naklad n inner join Journal j on n.idnakl = j.idnakl) left join Goods g on j.idgoods = g.idgoods) "
    "left join "
    "Edizm e on g.ided = e.ided ";

// Keys of the payload (after its first entry) that the list holds.
QList<int> keysInList(const data::Dataset* ds, const QList<int>& payload) {
    QList<int> keys;
    // A missing or closed dataset gives an empty key list, so the callers bind, release and
    // announce nothing.
    if (!ds || !ds->isActive()) return keys;
    const int idoper = ds->fieldNames().indexOf(QStringLiteral("idoper"));
    QSet<int> held;
    // Collects each idoper the list currently holds, so each payload entry is checked against the
    // rows in one lookup.
    for (int row = 0; row < ds->recordCount(); ++row) held.insert(ds->valueAt(row, idoper).toInt());
    // Starts at 1 because entry 0 carries the invoice id. Keeps payload order and drops
    // duplicates: the payload [7, 12, 99, 12] over a list holding 12 and 40 yields [12].
    for (int i = 1; i < payload.size(); ++i)
        if (held.contains(payload[i]) && !keys.contains(payload[i])) keys << payload[i];
    return keys;
}

}  // namespace

// The fields follow the select list of kLineColumns. onsum is calculated, not read. The whole
// dataset is read-only, so the lines change only through the ledger calls below.
void CreateLineFields(data::Dataset& ds) {
    ds.addField(QStringLiteral("data"), data::FieldType::DateTime)
        .setDisplayLabel(QStringLiteral("дата"))
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    ds.addField(QStringLiteral("idnakl"), data::FieldType::Integer).setDisplayLabel(QStringLiteral("№ накл"));
    ds.addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    ds.addField(QStringLiteral("mark"), data::FieldType::String, 255)
        .setDisplayLabel(QStringLiteral("название"));
    ds.addField(QStringLiteral("edizm"), data::FieldType::String, 10)
        .setDisplayLabel(QStringLiteral("ед.изм"));
    ds.addField(QStringLiteral("amount"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.###"))
        .setDisplayLabel(QStringLiteral("кол-во"));
    ds.addField(QStringLiteral("price"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("цена"));
    ds.addField(QStringLiteral("idaccnt"), data::FieldType::Integer);
    ds.addField(QStringLiteral("idoper"), data::FieldType::Integer);
    ds.addCalcField(QStringLiteral("onsum"), data::FieldType::Currency)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("на сумму"));
    ds.setReadOnly(true);
}

// Runs for each row through the datasets' CalcFields; the Currency from LineSum is stored in onsum
// as a double.
void CalcLineSum(data::Dataset& ds) {
    ds.setValue(
        QStringLiteral("onsum"),
        noncash::LineSum(ds.value(QStringLiteral("price")), ds.value(QStringLiteral("amount"))).toDouble());
}

// Sums through LineSum again instead of reading onsum, walking the records by index so the cursor
// does not move; a closed dataset gives a default Currency.
Currency LinesTotal(const data::Dataset& ds) {
    Currency total;
    if (!ds.isActive()) return total;
    const int price = ds.fieldNames().indexOf(QStringLiteral("price"));
    const int amount = ds.fieldNames().indexOf(QStringLiteral("amount"));
    for (int row = 0; row < ds.recordCount(); ++row)
        total += noncash::LineSum(ds.valueAt(row, price), ds.valueAt(row, amount));
    return total;
}

// --- Unbilled lists

QString TRawProduced::Param() const {
    // The parameter name is also the Naklad column that is compared with the buyer: komu for the
    // sale kind, otkogo for any other kind.
    return kind_ == noncash::kSaleKind ? QStringLiteral("komu") : QStringLiteral("otkogo");
}

QString TRawProduced::GetSQL() const {
    // Unbilled means idaccnt is zero or null, and only waybills with done set are listed. The kind
    // and the column name are formatted into the text, and the buyer comes in as the parameter
    // named after that column.
    return QString::fromLatin1(kLineColumns) +
           QStringLiteral(
               "where (n.idk = %1) and (n.%2 =:%2) and ((j.idaccnt = 0) or (IsNull(j.idaccnt))) and "
               "(n.done = True) order by n.data, n.idnakl, j.idoper")
               .arg(kind_)
               .arg(Param());
}

void TRawProduced::CreateFields(data::Dataset& ds) {
    CreateLineFields(ds);
    // Buyer 0 lets the query open before SetBuyer is ever called.
    ds.setParam(Param(), 0);
}

void TRawProduced::SetBuyer(int buyer) {
    buyer_ = buyer;
    // Only sets the parameter; TRawProdProv::SetBuyer does the reread.
    GetDataSet()->setParam(Param(), buyer);
}

IDataListenerPtr TBznRawProduced::CreateListener() {
    return std::make_shared<TBznRawProdListener>();
}
IDataListenerPtr TRawVzvrt::CreateListener() {
    return std::make_shared<TBznRawVzvrtListener>();
}

// --- Billed lists

QString TProduced::GetSQL() const {
    // The condition idaccnt > 0 keeps a zero parameter from matching unbilled lines, so the list
    // stays empty until an invoice id is set.
    return QString::fromLatin1(kLineColumns) +
           QStringLiteral(
               "where (n.idk = %1) and (j.idaccnt = :idaccnt) and (j.idaccnt > 0) order by n.data, "
               "n.idnakl, j.idoper")
               .arg(kind_);
}

void TProduced::CreateFields(data::Dataset& ds) {
    CreateLineFields(ds);
    ds.setParam(QStringLiteral("idaccnt"), 0);
}

void TProduced::UnbindCurrent() {
    data::Dataset& ds = *GetDataSet();
    // An empty list has no current line, so nothing is released.
    if (ds.isEmpty()) return;
    // Releases only the current line, from the invoice stored on that line, then rereads the list.
    noncash::TNonCashLedger(SharedConnection())
        .ReleaseLines(ds.value(QStringLiteral("idaccnt")).toInt(),
                      {ds.value(QStringLiteral("idoper")).toInt()});
    Refresh(false);
}

IDataListenerPtr TBznProduced::CreateListener() {
    return std::make_shared<TBznProdListener>();
}
IDataListenerPtr TVozvrat::CreateListener() {
    return std::make_shared<TBznVzvrtListener>();
}

// --- Listeners

void TRawListener::HandleCommand(const Broker::ICommandPtr& command) {
    // The bind command carries ints; any id in reload_ only refreshes, and all other commands are
    // ignored.
    const uint8_t id = command->GetCommandId();
    if (id == bind_) {
        RunWithInts(command, IntsOf(command), [this](const QList<int>& ints) { Bind(ints); });
    } else if (reload_.contains(id)) {
        RunCommand(command, [this] { RefreshDataSet(); });
    }
}

void TRawListener::Bind(const QList<int>& payload) {
    const QList<int> keys = keysInList(DataSet(), payload);
    // Nothing is bound, refreshed or announced when none of the payload's keys are in this list.
    if (keys.isEmpty()) return;
    // Entry 0 of the payload is the target invoice; only the filtered keys reach the ledger.
    noncash::TNonCashLedger(SharedConnection()).BindLines(payload.value(0), kind_, keys);
    RefreshDataSet();
    // follow_ is the reload command of the billed list of the same kind, as the constructors below
    // pass it.
    Broker::SendCommand(follow_);
}

// Shipments bind on cmdBindShipments, then reload the billed shipments; the list rereads on an
// unbilled reload or on a posted sale.
TBznRawProdListener::TBznRawProdListener()
    : TRawListener(noncash::kSaleKind, Broker::cmdBindShipments, Broker::cmdReloadBilledShipments,
                   {Broker::cmdReloadUnbilledShipments, Broker::cmdSalePosted}) {}

TBznRawVzvrtListener::TBznRawVzvrtListener()
    : TRawListener(noncash::kReturnKind, Broker::cmdBindReturns, Broker::cmdReloadBilledReturns,
                   {Broker::cmdReloadUnbilledReturns, Broker::cmdReturnPosted}) {}

// Like TRawListener, but with a single reload command.
void TProdListener::HandleCommand(const Broker::ICommandPtr& command) {
    const uint8_t id = command->GetCommandId();
    if (id == unbind_) {
        RunWithInts(command, IntsOf(command), [this](const QList<int>& ints) { Unbind(ints); });
    } else if (id == reload_) {
        RunCommand(command, [this] { RefreshDataSet(); });
    }
}

void TProdListener::Unbind(const QList<int>& payload) {
    const QList<int> keys = keysInList(DataSet(), payload);
    if (keys.isEmpty()) return;
    // The lines are released from the invoice the list shows, whatever the payload names.
    const int invoice = DataSet()->param(QStringLiteral("idaccnt")).toInt();
    noncash::TNonCashLedger(SharedConnection()).ReleaseLines(invoice, keys);
    RefreshDataSet();
    Broker::SendCommand(follow_);
}

TBznProdListener::TBznProdListener()
    : TProdListener(Broker::cmdUnbindShipments, Broker::cmdReloadUnbilledShipments,
                    Broker::cmdReloadBilledShipments) {}

void TBznProdListener::HandleCommand(const Broker::ICommandPtr& command) {
    // Only cmdLinesFromShipments is handled here; every other command goes to the base handler.
    if (command->GetCommandId() != Broker::cmdLinesFromShipments)
        return TProdListener::HandleCommand(command);
    RunWithInts(command, IntsOf(command), [this](const QList<int>& ints) {
        // Entries 0 and keys of other lists are dropped.
        QList<int> payload{0};
        payload += ints;
        const QList<int> keys = keysInList(DataSet(), payload);
        if (!keys.isEmpty()) {
            const int invoice = DataSet()->param(QStringLiteral("idaccnt")).toInt();
            noncash::TNonCashLedger ledger(SharedConnection());
            // The open check on the invoice comes before the lines are filled in.
            ledger.RequireOpen(invoice);
            ledger.FillText(keys);
        }
        // cmdReloadLines is sent even when no key matched.
        Broker::SendCommand(Broker::cmdReloadLines);
    });
}

TBznVzvrtListener::TBznVzvrtListener()
    : TProdListener(Broker::cmdUnbindReturns, Broker::cmdReloadUnbilledReturns,
                    Broker::cmdReloadBilledReturns) {}

// --- Providers

void TRawProdProv::DoSetData(const IDataPtr& data) {
    TDataProv::DoSetData(data);
    // Opens a dataset that is not yet open as soon as it is set, so the list is live with buyer 0
    // before any SetBuyer call.
    if (data && !data->GetDataSet()->isActive()) data->GetDataSet()->open();
}

void TRawProdProv::SetBuyer(int buyer) {
    // Does nothing when the data is not a TRawProduced; GetBuyer then gives 0.
    auto* raw = dynamic_cast<TRawProduced*>(Data().get());
    if (!raw) return;
    raw->SetBuyer(buyer);
    // Setting the parameter and rereading right after shows the new buyer's lines at once.
    raw->Refresh(false);
}

int TRawProdProv::GetBuyer() const {
    auto* raw = dynamic_cast<TRawProduced*>(Data().get());
    return raw ? raw->GetBuyer() : 0;
}

std::shared_ptr<TRawProdProv> CreateRawProdProv() {
    // Any Exception thrown while building the provider or its data is replaced by the list's own
    // error type with a fixed message; the other three factories follow the same pattern.
    try {
        auto prov = std::make_shared<TRawProdProv>();
        prov->SetData(TMyADOData::Create<TBznRawProduced>());
        return prov;
    } catch (const Exception&) {
        throw ERawProducedErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

std::shared_ptr<TRawVzvrtProv> CreateRawVzvrtProv() {
    try {
        auto prov = std::make_shared<TRawVzvrtProv>();
        prov->SetData(TMyADOData::Create<TRawVzvrt>());
        return prov;
    } catch (const Exception&) {
        throw ERawVzvrtErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

std::shared_ptr<TProducedProv> CreateProducedProv() {
    try {
        auto prov = std::make_shared<TProducedProv>();
        prov->SetData(TMyADOData::Create<TBznProduced>());
        return prov;
    } catch (const Exception&) {
        throw EBznProducedErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

std::shared_ptr<TVozvrtProv> CreateVozvrtProv() {
    try {
        auto prov = std::make_shared<TVozvrtProv>();
        prov->SetData(TMyADOData::Create<TVozvrat>());
        return prov;
    } catch (const Exception&) {
        throw EVozvratErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

}  // namespace noncash
