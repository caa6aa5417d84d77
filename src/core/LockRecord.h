#pragma once

#include "core/DataIntf.h"
#include "platform/data/Dataset.h"

// The base of the lock conditions: the dataset it inspects (not owned).
class TLockCondition : public ILockCondition {
public:
    void SetDataSet(data::Dataset* dataset) override { dataset_ = dataset; }
    data::Dataset* GetDataSet() const override { return dataset_; }
    bool IsLocked() override = 0;

private:
    data::Dataset* dataset_ = nullptr;
};

// A lock keeps the dataset's previous before-edit, before-delete and before-insert hooks and puts
// guards in their place: while the condition holds, a guarded operation is cancelled silently
// (EAbort, the dataset stays in browse state); otherwise the previous hook runs.
class TLock {
public:
    virtual ~TLock() = default;

protected:
    void Remember(data::Dataset* dataset, const ILockConditionPtr& condition);
    data::Dataset::Hook Guard(data::Dataset::Hook previous) const;

    data::Dataset* dataset_ = nullptr;
    ILockConditionPtr condition_;
    data::Dataset::Hook beforeEdit_;
    data::Dataset::Hook beforeDelete_;
    data::Dataset::Hook beforeInsert_;
};

// Locks the rows the condition looks at: editing and deleting are refused, inserting stays free.
class TLockRecord : public TLock, public ILockRecord {
public:
    void Attach(data::Dataset* dataset, const ILockConditionPtr& condition) override;
};

// Locks a whole dataset (a detail list) by a condition on another dataset (its master): editing,
// deleting and inserting are refused. The caller points the condition at the master.
class TLockDataSet : public TLock, public ILockDataSet {
public:
    void Attach(data::Dataset* dataset, const ILockConditionPtr& condition) override;
};

ILockRecordPtr CreateLockRecord();
ILockDataSetPtr CreateLockDataSet();
