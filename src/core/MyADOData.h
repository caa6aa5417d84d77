#pragma once

#include <QStringList>
#include <memory>

#include "core/DataIntf.h"
#include "platform/data/Dataset.h"

// Raised when a data object cannot reach the database.
TOVARIX_EXCEPTION(EMyADODataError, Exception)

// The base of the data objects: owns one dataset with the statement of GetSQL on the shared
// connection, the list of detail datasets linked under it and, optionally, a broker listener that
// acts on its dataset. Created only through Create<T>(), which runs the construction in the order
// the framework relies on (listener, dataset, fields, connection, statement, hooks, name).
class TMyADOData : public IData, public std::enable_shared_from_this<TMyADOData> {
public:
    template <class T, class... Args>
    static std::shared_ptr<T> Create(Args&&... args) {
        std::shared_ptr<T> object(new T(std::forward<Args>(args)...));
        object->Construct();
        return object;
    }
    ~TMyADOData() override;
    TMyADOData(const TMyADOData&) = delete;
    TMyADOData& operator=(const TMyADOData&) = delete;

    data::Dataset* GetDataSet() const override { return dataset_.get(); }
    TDetails* GetDetails() const override { return details_.get(); }
    TDetailAddedEvent GetOnDetailAdded() const override { return onDetailAdded_; }
    void SetMaster(const IDataProvPtr& master) override;
    void SetOnDetailAdded(TDetailAddedEvent event) override { onDetailAdded_ = std::move(event); }
    void Refresh(bool goToLast) override;

    sql::Params& GetParams() { return dataset_->params(); }
    // Stores the listener, registers it with the broker and points it at the own dataset.
    void SetListener(const IDataListenerPtr& listener);
    IDataListenerPtr GetListener() const { return listener_; }
    void SetKeyFields(const QStringList& names) { keyFields_ = names; }
    void SetWhereFields(const QStringList& names) { whereFields_ = names; }
    const QStringList& KeyFields() const { return keyFields_; }
    const QStringList& WhereFields() const { return whereFields_; }

    // Datasets are named "ds" + class name without its first letter + this process-wide number.
    static int CreatedCount();

protected:
    TMyADOData() = default;

    // The class name the dataset is named after ("TAccounts").
    virtual QString ClassName() const = 0;
    virtual QString GetSQL() const = 0;
    // Called right after the dataset is created, before it is connected.
    virtual void CreateFields(data::Dataset& dataset) {}
    // Installed as the dataset's calculated-fields hook.
    virtual void CalcFields(data::Dataset& dataset) {}
    // Called by SetMaster after the link is made.
    virtual void MasterLinked(data::Dataset& dataset) {}
    // Called after every open; descendants call SetKeyFields / SetWhereFields.
    virtual void DefineKeyFields() {}
    virtual void DefineWhereFields() {}
    // The listener a descendant works with, created before the base construction; none by default.
    virtual IDataListenerPtr CreateListener() { return nullptr; }

private:
    void Construct();
    void DetailAdded(data::Dataset* dataset);
    void DataSetAfterOpen(data::Dataset& dataset);

    std::unique_ptr<data::Dataset> dataset_;
    std::unique_ptr<TDetails> details_;
    TDetailAddedEvent onDetailAdded_;
    IDataListenerPtr listener_;
    QStringList keyFields_;
    QStringList whereFields_;
};
