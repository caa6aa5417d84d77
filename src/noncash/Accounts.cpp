/*
 * Keeps a buyer's invoice list, its lines, and the lists of buyers and own firms over database
 * queries, and turns invoice and line commands from the broker into ledger calls. TAccntsProv
 * copies the TAccounts query into an in-memory table, shows that copy, and reads it again whenever
 * TAccntsListnr reports a change through the onChanged and lastInvoice callbacks wired in
 * DoSetData. Lock conditions read the copy's done flag, so a closed invoice freezes its own row
 * and every detail dataset attached through the detail-added callback. Date and number edits in
 * the grid leave the copy in afterPost as broker commands, and the listener writes them through
 * the ledger.
 */
#include "noncash/Accounts.h"

#include <QDate>
#include <cmath>

#include "core/Broker.h"
#include "noncash/NonCashErrors.h"
#include "noncash/NonCashLedger.h"
#include "noncash/NonCashMoney.h"
#include "noncash/SharedConnection.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/data/DataSource.h"

namespace noncash {

namespace {

// Reads the field at the dataset's cursor. An inactive or empty dataset, or an unknown field name,
// gives a null variant, which CurrentInvoice reads as 0 and CurrentClosed as false.
QVariant currentValue(const data::Dataset& ds, const QString& field) {
    if (!ds.isActive() || ds.isEmpty()) return {};
    const data::Field* f = ds.findField(field);
    return f ? f->value() : QVariant();
}

}  // namespace

// --- TAccounts

QString TAccounts::GetSQL() const {
    // Each line's units come from SqlLineUnits. The group by lists every selected invoice column,
    // so there is one row per invoice. Ending the order with idaccnt settles ties in date and
    // number, so the last row, which FillCache uses as the default, is fixed.
    return QStringLiteral(
               "select ac.idaccnt, ac.idbuyer, ac.data, ac.numaccnt, ac.done, Sum(%1) as sumunits from "
               "Accounts ac "
               "left join AccText atx on ac.idaccnt = atx.idaccnt where ac.idbuyer =:idbuyer group by "
               "ac.idaccnt, "
               "ac.data, ac.numaccnt, ac.done, ac.idbuyer order by ac.data, ac.numaccnt, ac.idaccnt")
        .arg(noncash::SqlLineUnits(QStringLiteral("atx.amount"), QStringLiteral("atx.price")));
}

void TAccounts::CreateFields(data::Dataset& ds) {
    // No buyer yet: the list starts empty.
    ds.setParam(QStringLiteral("idbuyer"), 0);
    ds.setReadOnly(true);
}

void TAccounts::SetBuyer(int buyer) {
    buyer_ = buyer;
    // Only the parameter changes here; the list is read with it when the provider's FillCache
    // closes and reopens the dataset.
    GetDataSet()->setParam(QStringLiteral("idbuyer"), buyer);
}

IDataListenerPtr TAccounts::CreateListener() {
    return std::make_shared<TAccntsListnr>();
}

// --- TAccntsListnr

void TAccntsListnr::HandleCommand(const Broker::ICommandPtr& command) {
    using namespace Broker;
    const uint8_t id = command->GetCommandId();
    // The check is needed because onChanged is set only when a provider takes this data object in
    // DoSetData; until then, changes are not reported.
    auto changed = [this](int idaccnt) {
        if (onChanged) onChanged(idaccnt);
    };
    switch (id) {
        case cmdInvoiceNew:
            RunWithInts(command, IntsOf(command), [&](const QList<int>& ints) {
                const int buyer = ints.value(0);
                // The proposed number is the id returned by lastInvoice plus one, as text. With
                // invoice 41 last, the new invoice is created numbered "42" and dated today, and
                // the list then stands on it.
                const int proposal = (lastInvoice ? lastInvoice() : 0) + 1;
                const int created = noncash::TNonCashLedger(SharedConnection())
                                        .NewInvoice(buyer, QString::number(proposal), QDate::currentDate());
                changed(created);
            });
            break;
        case cmdInvoiceDelete:
            RunWithInts(command, IntsOf(command), [&](const QList<int>& ints) {
                noncash::TNonCashLedger(SharedConnection()).DeleteInvoice(ints.value(0));
                // 0 makes the reread list stand on its last invoice, since the deleted one is
                // gone.
                changed(0);
            });
            break;
        case cmdInvoiceClose:
            RunWithInts(command, IntsOf(command), [&](const QList<int>& ints) {
                const int invoice = ints.value(0);
                // A failed close still rereads the list so it shows what is stored, and the error
                // is passed on. cmdInvoiceClosed goes out only after a successful close.
                try {
                    noncash::TNonCashLedger(SharedConnection()).CloseInvoice(invoice);
                } catch (...) {
                    changed(invoice);
                    throw;
                }
                changed(invoice);
                SendCommand(cmdInvoiceClosed);
            });
            break;
        case cmdInvoiceSetDate:
        case cmdInvoiceSetNumber:
            // One handler serves both commands: v holds the invoice id and the new value, and id
            // picks the ledger call. A success does not reread the list, because the copy already
            // holds the typed value.
            RunWithVariant(command, VariantsOf(command), [&](const QVariantList& v) {
                const int invoice = v.value(0).toInt();
                noncash::TNonCashLedger ledger(SharedConnection());
                try {
                    if (id == cmdInvoiceSetDate)
                        ledger.SetInvoiceDate(invoice, v.value(1));
                    else
                        ledger.SetInvoiceNumber(invoice, v.value(1));
                } catch (...) {
                    changed(invoice);  // the list shows what the database holds
                    throw;
                }
            });
            break;
        default:
            break;
    }
}

// --- Locks

bool TAccLockCondition::IsLocked() {
    // No dataset, an inactive one or an empty one counts as unlocked, and a null done counts as
    // open.
    const data::Dataset* ds = GetDataSet();
    if (!ds || !ds->isActive() || ds->isEmpty()) return false;
    const data::Field* done = ds->findField(QStringLiteral("done"));
    return done && !done->isNull() && done->asBoolean();
}

// --- TAccntsProv

TAccntsProv::TAccntsProv() {
    // The timer is single-shot and restarted on each scroll, so only the row the cursor comes to
    // rest on is announced.
    timer_.setSingleShot(true);
    timer_.setInterval(500);
    QObject::connect(&timer_, &QTimer::timeout, this,
                     [this] { Broker::SendBool(Broker::cmdInvoiceRowChanged, CurrentClosed()); });

    // The first five fields follow the query's column order, because FillCache appends rows by
    // position; suma comes last.
    cache_ = std::make_unique<data::MemTable>(QStringLiteral("InvoiceCache"));
    cache_->addField(QStringLiteral("idaccnt"), data::FieldType::Integer)
        .setDisplayLabel(QStringLiteral("код счета"));
    cache_->addField(QStringLiteral("idbuyer"), data::FieldType::Integer);
    cache_->addField(QStringLiteral("data"), data::FieldType::Date)
        .setDisplayLabel(QStringLiteral("дата"))
        .setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    cache_->addField(QStringLiteral("numaccnt"), data::FieldType::String, 10)
        .setDisplayLabel(QStringLiteral("№ счета"));
    cache_->addField(QStringLiteral("done"), data::FieldType::Boolean)
        .setDisplayLabel(QStringLiteral("закрыт"));
    cache_->addField(QStringLiteral("suma"), data::FieldType::Currency)
        .setDisplayLabel(QStringLiteral("сумма счета"))
        .setDisplayFormat(QStringLiteral("0.00"));
    // suma changes only through SetSuma, which edits it under filling_.
    cache_->field(QStringLiteral("idaccnt")).setReadOnly(true);
    cache_->field(QStringLiteral("done")).setReadOnly(true);
    cache_->field(QStringLiteral("suma")).setReadOnly(true);
    cache_->open();

    // The record lock refuses edits of the current row while its done flag is set. detCondition_
    // reads the same cache and is shared by every detail lock, so those locks follow whichever
    // invoice the cache stands on.
    recordLock_ = CreateLockRecord();
    recordLock_->Attach(cache_.get(), std::make_shared<TAccLockCondition>());
    detCondition_ = std::make_shared<TAccDetLockCond>();
    detCondition_->SetDataSet(cache_.get());

    // Rows cannot be added or removed in the grid: the invoice commands do that.
    cache_->beforeInsert = [this](data::Dataset&) {
        if (!filling_) throw EAbort();
    };
    // Any beforeDelete already set on the cache is captured here and still runs after the refusal
    // check.
    cache_->beforeDelete = [this, previous = cache_->beforeDelete](data::Dataset& ds) {
        if (!filling_) throw EAbort();
        if (previous) previous(ds);
    };
    cache_->beforePost = [this](data::Dataset& ds) {
        if (filling_) return;
        // The typed date and number are kept before the post so that CacheAfterPost can send them.
        editedData_ = ds.field(QStringLiteral("data")).value();
        editedNumber_ = ds.field(QStringLiteral("numaccnt")).value();
    };
    cache_->afterPost = [this](data::Dataset&) { CacheAfterPost(); };
    cache_->beforeScroll = [this](data::Dataset&) { timer_.stop(); };
    cache_->afterScroll = [this](data::Dataset&) {
        if (!filling_) timer_.start();
    };
}

TAccntsProv::~TAccntsProv() {
    timer_.stop();
    // The views and the details let go of the cache before it goes.
    GetDataSource()->setDataset(nullptr);
}

TAccounts* TAccntsProv::Accounts() const {
    // Null when no data object is set or it is not a TAccounts; callers then act as if there were
    // no list.
    return dynamic_cast<TAccounts*>(Data().get());
}

void TAccntsProv::DoSetData(const IDataPtr& data) {
    TDataProv::DoSetData(data);
    // The source shows the cache, not the query's dataset, so views and lock conditions all see
    // the copy.
    GetDataSource()->setDataset(cache_.get());
    TAccounts* accounts = Accounts();
    if (!accounts) return;
    // Each detail linked under this list gets its own dataset lock with the shared condition, and
    // detailLocks_ keeps these locks for the provider's lifetime.
    accounts->SetOnDetailAdded([this](data::Dataset* detail) {
        ILockDataSetPtr lock = CreateLockDataSet();
        lock->Attach(detail, detCondition_);
        detailLocks_.push_back(lock);
    });
    // The listener reports changes back into Reload and takes the base for the proposed number
    // from lastInvoice_. This wiring has to be in place before any invoice command arrives.
    if (auto listener = std::dynamic_pointer_cast<TAccntsListnr>(accounts->GetListener())) {
        listener->onChanged = [this](int idaccnt) { Reload(idaccnt); };
        listener->lastInvoice = [this] { return lastInvoice_; };
    }
    FillCache(0);
}

int TAccntsProv::GetBuyer() const {
    const TAccounts* accounts = Accounts();
    return accounts ? accounts->GetBuyer() : 0;
}

void TAccntsProv::SetBuyer(int buyer) {
    if (TAccounts* accounts = Accounts()) accounts->SetBuyer(buyer);
    FillCache(0);
}

void TAccntsProv::Reload(int idaccnt) {
    // Inside the copy's own save the rows are not replaced under it: that waits for the event loop.
    if (inPost_) {
        // Because the provider is the context object, Qt drops the queued call if the provider is
        // destroyed first.
        QTimer::singleShot(0, this, [this, idaccnt] { FillCache(idaccnt); });
        return;
    }
    FillCache(idaccnt);
}

void TAccntsProv::FillCache(int idaccnt) {
    TAccounts* accounts = Accounts();
    if (!accounts) return;
    data::Dataset& ds = *accounts->GetDataSet();
    // Closing and reopening is what reads the rows again and picks up a new :idbuyer.
    if (ds.isActive()) ds.close();
    ds.open();
    // filling_ lets the guards allow the row removals and appends below, and keeps afterScroll
    // from starting the timer for each appended row.
    filling_ = true;
    try {
        data::ControlsDisabled held(*cache_);
        // A half-finished grid edit is dropped, since its row is about to be replaced.
        if (cache_->isEditing()) cache_->cancel();
        cache_->emptyTable();
        // sumunits is found by name, while the other columns are copied by position. A null sum
        // stays null; any other value is turned from units into money and stored as a double.
        const int units = ds.fieldNames().indexOf(QStringLiteral("sumunits"));
        for (int row = 0; row < ds.recordCount(); ++row) {
            const QVariant u = ds.valueAt(row, units);
            cache_->appendRow({ds.valueAt(row, 0), ds.valueAt(row, 1), ds.valueAt(row, 2), ds.valueAt(row, 3),
                               ds.valueAt(row, 4),
                               u.isNull() ? QVariant() : QVariant(noncash::FromUnits(u).toDouble())});
        }
        // The proposal for the next invoice follows the last one by date and number, or the one changed.
        lastInvoice_ = ds.isEmpty() ? 0 : ds.valueAt(ds.recordCount() - 1, 0).toInt();
        // With idaccnt 0, or an id no longer in the list, the cursor goes to the last row and
        // lastInvoice_ stays that row's id.
        if (idaccnt > 0 && cache_->locate(QStringLiteral("idaccnt"), idaccnt))
            lastInvoice_ = idaccnt;
        else
            cache_->last();
    } catch (...) {
        // filling_ is reset on the error path so a failed read does not leave the guards open.
        filling_ = false;
        throw;
    }
    filling_ = false;
    // One row-changed message follows the fill, for the row the cache now stands on.
    timer_.start();
}

int TAccntsProv::CurrentInvoice() const {
    return currentValue(*cache_, QStringLiteral("idaccnt")).toInt();
}

bool TAccntsProv::CurrentClosed() const {
    const QVariant done = currentValue(*cache_, QStringLiteral("done"));
    // Any nonzero done counts as closed; null counts as open.
    return !done.isNull() && done.toLongLong() != 0;
}

Currency TAccntsProv::GetSuma() const {
    return Currency::fromVariant(currentValue(*cache_, QStringLiteral("suma")));
}

void TAccntsProv::SetSuma(Currency value) {
    if (cache_->isEmpty()) return;
    // filling_ keeps beforePost from taking the sum as typed data and stops CacheAfterPost from
    // sending commands for it.
    filling_ = true;
    try {
        // A closed invoice keeps its sum: the record lock refuses, and that is swallowed.
        cache_->edit();
        cache_->setValue(QStringLiteral("suma"), value.toDouble());
        cache_->post();
    } catch (const Exception&) {
        // Only errors derived from Exception are swallowed. The pending edit is cancelled so the
        // cache is not left in edit mode.
        if (cache_->isEditing()) cache_->cancel();
    }
    filling_ = false;
}

void TAccntsProv::CacheAfterPost() {
    if (filling_) return;
    const int invoice = CurrentInvoice();
    // Posts of a row with no invoice id send nothing.
    if (invoice <= 0) return;
    lastInvoice_ = invoice;
    // The date and the number typed in the grid go to the database through the invoice commands; the
    // list is read again only when the database refused them.
    inPost_ = true;
    Broker::SendVariants(Broker::cmdInvoiceSetDate, {invoice, editedData_});
    Broker::SendVariants(Broker::cmdInvoiceSetNumber, {invoice, editedNumber_});
    inPost_ = false;
}

std::shared_ptr<TAccntsProv> CreateAccountsProv() {
    // Only errors derived from Exception become EAccountsErr; other exceptions pass through
    // unchanged.
    try {
        auto prov = std::make_shared<TAccntsProv>();
        prov->SetData(TMyADOData::Create<TAccounts>());
        return prov;
    } catch (const Exception&) {
        throw EAccountsErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

// --- TAccText

TAccText::~TAccText() = default;

QString TAccText::GetSQL() const {
    return QStringLiteral(
        "select id, idaccnt, idgoods, mark, edizm, amount, price from AccText where idaccnt = :idaccnt order "
        "by id");
}

void TAccText::CreateFields(data::Dataset& ds) {
    // The unit list is opened once, on the shared connection, and lives as long as the data
    // object. edizmlookup matches the line's edizm against ided and shows ed.
    units_ = std::make_unique<data::Dataset>(QStringLiteral("dsAccTextUnits"));
    units_->setConnection(GetSharedConnection());
    units_->setSql(QStringLiteral("select ided, ed from Edizm order by ed"));
    units_->setReadOnly(true);
    units_->open();

    ds.addField(QStringLiteral("id"), data::FieldType::AutoInc);
    ds.addField(QStringLiteral("idaccnt"), data::FieldType::Integer);
    ds.addField(QStringLiteral("idgoods"), data::FieldType::Integer);
    ds.addField(QStringLiteral("mark"), data::FieldType::String, 255)
        .setDisplayLabel(QStringLiteral("название"));
    ds.addLookupField(QStringLiteral("edizmlookup"), data::FieldType::String, 10,
                      {units_.get(), QStringLiteral("edizm"), QStringLiteral("ided"), QStringLiteral("ed")})
        .setDisplayLabel(QStringLiteral("ед.изм"));
    ds.addField(QStringLiteral("edizm"), data::FieldType::Integer);
    ds.addField(QStringLiteral("amount"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.###"))
        .setDisplayLabel(QStringLiteral("кол-во"));
    ds.addField(QStringLiteral("price"), data::FieldType::Float)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("цена"));
    ds.addCalcField(QStringLiteral("onsum"), data::FieldType::Currency)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("на сумму"));
    ds.setParam(QStringLiteral("idaccnt"), 0);
    // Each new line takes its invoice from the statement's :idaccnt, which is the invoice whose
    // lines are loaded.
    ds.onNewRecord = [](data::Dataset& d) {
        d.setValue(QStringLiteral("idaccnt"), d.param(QStringLiteral("idaccnt")));
    };
    ds.beforePost = [](data::Dataset& d) {
        // Only null fields are filled, so typed values are kept: a line without a unit gets unit
        // 1, and missing numbers become 0.
        const auto zero = [&d](const char* name, const QVariant& value) {
            if (d.field(QLatin1String(name)).isNull()) d.setValue(QLatin1String(name), value);
        };
        zero("idaccnt", 0);
        zero("idgoods", 0);
        zero("edizm", 1);
        zero("amount", 0);
        zero("price", 0);
        // The price is passed through CheckedMoney before it is stored.
        d.setValue(QStringLiteral("price"),
                   noncash::CheckedMoney(d.value(QStringLiteral("price"))).toDouble());
        const double amount = d.value(QStringLiteral("amount")).toDouble();
        // The quantity must be finite and below 1e9 in size: 999999999 passes, while 1e9 or -1e9
        // aborts the post with ENonCashError.
        if (!std::isfinite(amount) || std::fabs(amount) >= 1e9)
            throw ENonCashError(
                QStringLiteral("Неверное количество: %1").arg(d.value(QStringLiteral("amount")).toString()));
    };
}

void TAccText::CalcFields(data::Dataset& ds) {
    // onsum comes from LineSum of price and amount, the same call that GetTotal adds up.
    ds.setValue(
        QStringLiteral("onsum"),
        noncash::LineSum(ds.value(QStringLiteral("price")), ds.value(QStringLiteral("amount"))).toDouble());
}

Currency TAccText::GetTotal() const {
    const data::Dataset& ds = *GetDataSet();
    Currency total;
    // An inactive dataset gives a zero total.
    if (!ds.isActive()) return total;
    const int price = ds.fieldNames().indexOf(QStringLiteral("price"));
    const int amount = ds.fieldNames().indexOf(QStringLiteral("amount"));
    // Rows are read by index, so the cursor and its scroll events are left alone; the loop order
    // does not change the sum.
    for (int row = ds.recordCount() - 1; row >= 0; --row)
        total += noncash::LineSum(ds.valueAt(row, price), ds.valueAt(row, amount));
    return total;
}

IDataListenerPtr TAccText::CreateListener() {
    return std::make_shared<TAccTxtListnr>();
}

// --- TAccTxtListnr

void TAccTxtListnr::CallAfterPost() {
    data::Dataset* ds = DataSet();
    // Runs the dataset's afterPost by hand after changes that post nothing, such as a delete, a
    // clear or a reload, so that handlers of line changes still hear of them.
    if (ds && ds->afterPost) ds->afterPost(*ds);
}

void TAccTxtListnr::HandleCommand(const Broker::ICommandPtr& command) {
    using namespace Broker;
    data::Dataset* ds = DataSet();
    if (!ds) return;
    switch (command->GetCommandId()) {
        case cmdLineArticleChosen:
            RunWithVariant(command, VariantsOf(command), [&](const QVariantList& v) {
                // An article fills only a line that is being edited; otherwise the choice is
                // ignored. A missing article or a null unit leaves unit 1, and a missing or null
                // price keeps the line's own price.
                if (!ds->isEditing()) return;
                const sql::ResultSet rs = SharedConnection().select(
                    QStringLiteral("select ided, price from Goods where mark = :mark"),
                    {{QStringLiteral("mark"), v.value(0).toString()}});
                QVariant unit = 1;
                if (!rs.isEmpty()) {
                    if (!rs.rows[0][0].isNull()) unit = rs.rows[0][0];
                    if (!rs.rows[0][1].isNull()) ds->setValue(QStringLiteral("price"), rs.rows[0][1]);
                }
                ds->setValue(QStringLiteral("edizm"), unit);
            });
            break;
        case cmdLineNew:
            RunCommand(command, [&] {
                // Any pending edit is settled through checkBrowseMode before the new line is
                // appended.
                ds->checkBrowseMode();
                ds->append();
            });
            break;
        case cmdLineDelete:
            RunCommand(command, [&] {
                // While a line is being edited, delete drops the edit instead, for example an
                // appended line that was never saved. In that case the afterPost call is skipped.
                if (ds->isEditing()) {
                    ds->cancel();
                    return;
                }
                if (!ds->isEmpty()) ds->deleteRecord();
                CallAfterPost();
            });
            break;
        case cmdLinesClear:
            RunCommand(command, [&] {
                if (ds->isEditing()) ds->cancel();
                // The invoice comes from :idaccnt, the one whose lines are loaded, and is read
                // before the empty check.
                const int invoice = ds->param(QStringLiteral("idaccnt")).toInt();
                if (ds->isEmpty()) return;
                // The guard of a closed invoice refuses silently, as a delete in the grid would be.
                if (ds->beforeDelete) ds->beforeDelete(*ds);
                // ClearText removes the lines in the database; the refresh then reads them again
                // and CallAfterPost reports the change.
                noncash::TNonCashLedger(SharedConnection()).ClearText(invoice);
                RefreshDataSet();
                CallAfterPost();
            });
            break;
        case cmdReloadLines:
            RunCommand(command, [&] {
                RefreshDataSet();
                CallAfterPost();
            });
            break;
        default:
            break;
    }
}

// --- TAccnTextProv

void TAccnTextProv::DoSetData(const IDataPtr& data) {
    TDataProv::DoSetData(data);
    if (!data) return;
    data::Dataset* ds = data->GetDataSet();
    // The forwarder reads onAfterPost_ when it is called, so a handler set later through
    // SetOnAfterPost still receives posts. Deletes go through the same forwarder.
    ds->afterPost = [this](data::Dataset& d) {
        if (onAfterPost_) onAfterPost_(d);
    };
    ds->afterDelete = ds->afterPost;
    if (!ds->isActive()) ds->open();
}

Currency TAccnTextProv::GetTotal() const {
    // Zero when there is no TAccText data object.
    auto* text = dynamic_cast<TAccText*>(Data().get());
    return text ? text->GetTotal() : Currency();
}

std::shared_ptr<TAccnTextProv> CreateAccTextProv() {
    try {
        auto prov = std::make_shared<TAccnTextProv>();
        prov->SetData(TMyADOData::Create<TAccText>());
        return prov;
    } catch (const Exception&) {
        throw EAccTextErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

// --- Buyers and own firms

QString TBuyers::GetSQL() const {
    return QStringLiteral(
        "select idr, nik, name as brname, nik as brnik, okpo as brokpo, rs as brrs, svid as brsvid, inn as "
        "brinn, "
        "adr as bradr, tel as brtel, mfo as brmfo, bank as brbank from Rekvizit where special = 3 order by "
        "nik");
}

QString TSellers::GetSQL() const {
    return QStringLiteral(
        "select idr, nik, name as slname, nik as slnik, okpo as slokpo, rs as slrs, svid as slsvid, inn as "
        "slinn, "
        "adr as sladr, tel as sltel, mfo as slmfo, bank as slbank, gosreg as slgosreg, note from Rekvizit "
        "where "
        "special = 1 order by nik");
}

std::shared_ptr<TBuyers> CreateBuyers() {
    try {
        auto b = TMyADOData::Create<TBuyers>();
        // The list is made read-only right after creation; opening it is left to its user, as
        // TBuyer does.
        b->GetDataSet()->setReadOnly(true);
        return b;
    } catch (const Exception&) {
        throw EBuyerErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

std::shared_ptr<TSellers> CreateSellers() {
    try {
        auto s = TMyADOData::Create<TSellers>();
        s->GetDataSet()->setReadOnly(true);
        return s;
    } catch (const Exception&) {
        throw ESellerErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

TBuyer::TBuyer() : buyers_(CreateBuyers()) {
    // buyers_ is created in the initializer and opened here, so Buyers() can be used as soon as
    // construction ends.
    buyers_->GetDataSet()->open();
}

int TBuyer::FindBuyerId(const QString& nik) const {
    return Buyers().lookupValue(QStringLiteral("nik"), {nik}, QStringLiteral("idr")).toInt();
}

}  // namespace noncash
