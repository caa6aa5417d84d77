#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sql/Connection.h"

namespace data {
class Dataset;
class DataSource;
}  // namespace data

class IData;
class IDataProv;
class IDataListener;
class ILockCondition;
using IDataPtr = std::shared_ptr<IData>;
using IDataProvPtr = std::shared_ptr<IDataProv>;
using IDataListenerPtr = std::shared_ptr<IDataListener>;
using ILockConditionPtr = std::shared_ptr<ILockCondition>;

// Called with a detail dataset when it is linked under a master data object.
using TDetailAddedEvent = std::function<void(data::Dataset* detail)>;

// The detail datasets linked under a data object as master; tells its owner of every new one.
class TDetails {
public:
    explicit TDetails(std::function<void(data::Dataset*)> onAdded) : onAdded_(std::move(onAdded)) {}
    void Add(data::Dataset* dataset) {
        items_.push_back(dataset);
        if (onAdded_) onAdded_(dataset);
    }
    int Count() const { return int(items_.size()); }
    data::Dataset* Item(int index) const { return items_.at(size_t(index)); }

private:
    std::function<void(data::Dataset*)> onAdded_;
    std::vector<data::Dataset*> items_;
};

// A data object: one dataset with one statement on the shared connection.
class IData {
public:
    virtual ~IData() = default;
    virtual data::Dataset* GetDataSet() const = 0;
    virtual TDetails* GetDetails() const = 0;
    virtual TDetailAddedEvent GetOnDetailAdded() const = 0;
    // Links the own dataset under the provider's data source; the master's data object gets it as
    // a detail (which fires its on-detail-added event).
    virtual void SetMaster(const IDataProvPtr& master) = 0;
    virtual void SetOnDetailAdded(TDetailAddedEvent event) = 0;
    // Closes and reopens the dataset (display updates suspended), optionally on the last row.
    virtual void Refresh(bool goToLast) = 0;
};

// A provider: offers a data object's rows to windows through a data source.
class IDataProv {
public:
    virtual ~IDataProv() = default;
    virtual data::DataSource* GetDataSource() const = 0;
    virtual void SetData(const IDataPtr& data) = 0;
    virtual void GetData(IDataPtr& data) const = 0;
};

// The listeners below are broker listeners (Broker::IListener) with one more operation each.
class IDataListener {
public:
    virtual ~IDataListener() = default;
    virtual void SetDataSet(data::Dataset* dataset) = 0;
};

class IGUIListener {
public:
    virtual ~IGUIListener() = default;
    // The concrete listener takes its own window class; another class raises EInvalidCast.
    virtual void SetForm(QWidget* form) = 0;
};

class IComponentListener {
public:
    virtual ~IComponentListener() = default;
    virtual void SetComponent(QObject* component) = 0;
};

using IGUIListenerPtr = std::shared_ptr<IGUIListener>;
using IComponentListenerPtr = std::shared_ptr<IComponentListener>;

// A condition under which rows of a dataset may not change.
class ILockCondition {
public:
    virtual ~ILockCondition() = default;
    virtual void SetDataSet(data::Dataset* dataset) = 0;
    virtual data::Dataset* GetDataSet() const = 0;
    virtual bool IsLocked() = 0;
};

// Refuses changes of a dataset while its condition holds.
class ILock {
public:
    virtual ~ILock() = default;
    virtual void Attach(data::Dataset* dataset, const ILockConditionPtr& condition) = 0;
};
class ILockRecord : public ILock {};
class ILockDataSet : public ILock {};
using ILockPtr = std::shared_ptr<ILock>;
using ILockRecordPtr = std::shared_ptr<ILockRecord>;
using ILockDataSetPtr = std::shared_ptr<ILockDataSet>;

// Raised where a listener is given a window or component of another class than its own.
TOVARIX_EXCEPTION(EInvalidCast, Exception)

// The shared connection that data objects and the SQL listener work on: the process-wide holder that
// the database layer installs (db::ADOConnect), unless another source is installed (tests, tools).
// Core never reaches up for the holder itself.
using TSharedConnectionSource = std::function<sql::ConnectionPtr()>;
void SetSharedConnectionSource(TSharedConnectionSource source);
struct TSharedConnectionHolder {
    TSharedConnectionSource ifOpen;     // the connection when open, else null
    TSharedConnectionSource openOrAsk;  // opens it first (may ask for the file); raises on failure
};
void SetSharedConnectionHolder(TSharedConnectionHolder holder);
// Raises when there is no holder or it cannot be opened.
sql::ConnectionPtr GetSharedConnection();
// The shared connection when it is open, else null (never asks for a file).
sql::ConnectionPtr SharedConnectionIfOpen();
