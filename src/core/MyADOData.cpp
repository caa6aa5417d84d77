/*
 * Builds the data objects' datasets on the shared database connection and manages their listener,
 * master link, refresh and update flags. An installed connection source is preferred over the
 * holder. Construct runs once from Create and wires the statement, hooks and name.
 * DataSetAfterOpen assigns each field's update role after every open.
 */
#include "core/MyADOData.h"

#include "core/Broker.h"
#include "platform/data/DataSource.h"

namespace {
int& createdCounter() {
    static int counter = 0;
    return counter;
}

TSharedConnectionSource& connectionSource() {
    static TSharedConnectionSource source;
    return source;
}

TSharedConnectionHolder& connectionHolder() {
    static TSharedConnectionHolder holder;
    return holder;
}
}  // namespace

void SetSharedConnectionSource(TSharedConnectionSource source) {
    connectionSource() = std::move(source);
}

void SetSharedConnectionHolder(TSharedConnectionHolder holder) {
    connectionHolder() = std::move(holder);
}

sql::ConnectionPtr SharedConnectionIfOpen() {
    // An installed source wins; the holder's ifOpen is asked only without one, and with neither
    // the result is null.
    if (const auto& source = connectionSource()) return source();
    if (const auto& ifOpen = connectionHolder().ifOpen) return ifOpen();
    return {};
}

sql::ConnectionPtr GetSharedConnection() {
    if (const auto& source = connectionSource()) return source();
    // The process-wide holder; it is opened when it is closed (which may ask for the file).
    if (const auto& openOrAsk = connectionHolder().openOrAsk) return openOrAsk();
    return {};
}

int TMyADOData::CreatedCount() {
    return createdCounter();
}

void TMyADOData::Construct() {
    // The listener is created before the dataset exists and is attached to it only at the end of
    // construction.
    IDataListenerPtr listener = CreateListener();

    details_ = std::make_unique<TDetails>([this](data::Dataset* ds) { DetailAdded(ds); });
    keyFields_.clear();
    whereFields_.clear();

    dataset_ = std::make_unique<data::Dataset>();
    CreateFields(*dataset_);

    sql::ConnectionPtr connection = GetSharedConnection();
    // Create then propagates this exception, and the partly built object is freed as the shared
    // pointer unwinds.
    if (!connection) throw EMyADODataError(QStringLiteral("Нет подключения к базе данных"));
    dataset_->setConnection(connection);

    // The statement's ":name" placeholders become the dataset's parameters.
    dataset_->setSql(GetSQL());

    dataset_->onCalcFields = [this](data::Dataset& ds) { CalcFields(ds); };
    dataset_->afterOpen = [this](data::Dataset& ds) { DataSetAfterOpen(ds); };

    const QString className = ClassName();
    // For example, with class name "TAccounts" as the third object made in the process, the name
    // is "dsAccounts3"; the counter only grows.
    dataset_->setName(QStringLiteral("ds") + className.mid(1) + QString::number(++createdCounter()));

    if (listener) SetListener(listener);
}

TMyADOData::~TMyADOData() {
    if (listener_) {
        // Only a listener that is also a broker listener was registered, so only such a listener
        // is unregistered.
        if (auto* l = dynamic_cast<Broker::IListener*>(listener_.get())) Broker::GetMediator().Unregister(l);
    }
    // Details may still point at the dataset through their master link: they are told by its
    // destruction.
    dataset_.reset();
    details_.reset();
}

void TMyADOData::SetListener(const IDataListenerPtr& listener) {
    listener_ = listener;
    if (!listener_) return;
    if (auto* l = dynamic_cast<Broker::IListener*>(listener_.get())) Broker::GetMediator().Register(l);
    listener_->SetDataSet(dataset_.get());
}

void TMyADOData::SetMaster(const IDataProvPtr& master) {
    if (!master) return;
    // The master's data source drives this dataset, and the master's data object, when it supplies
    // one, also records this dataset among its details.
    dataset_->setMasterSource(master->GetDataSource());
    MasterLinked(*dataset_);
    IDataPtr masterData;
    master->GetData(masterData);
    if (masterData) masterData->GetDetails()->Add(dataset_.get());
}

void TMyADOData::Refresh(bool goToLast) {
    // Controls stay disabled during the close and reopen; the catch re-enables them before
    // rethrowing, so a failed open does not leave them off.
    dataset_->disableControls();
    try {
        if (dataset_->isActive()) dataset_->close();
        dataset_->open();
        if (goToLast) dataset_->last();
    } catch (...) {
        dataset_->enableControls();
        throw;
    }
    dataset_->enableControls();
}

void TMyADOData::DetailAdded(data::Dataset* dataset) {
    if (onDetailAdded_) onDetailAdded_(dataset);
}

void TMyADOData::DataSetAfterOpen(data::Dataset& dataset) {
    DefineKeyFields();
    DefineWhereFields();
    for (const auto& f : dataset.fields()) {
        // Calculated and lookup fields are never written back.
        if (f->isCalculated() || f->isLookup()) {
            f->setUpdateFlags(data::NoUpdate);
            continue;
        }
        data::UpdateFlags flags = data::InUpdate;
        // For example, a field "id" in the key list gets InKey, but if it is in both lists it ends
        // as InUpdate|InWhere and loses the key role.
        if (keyFields_.contains(f->name())) flags = data::InKey;
        // The where role is applied last, so a field named in both lists is updated and compared.
        if (whereFields_.contains(f->name())) flags = data::InUpdate | data::InWhere;
        f->setUpdateFlags(flags);
    }
}
