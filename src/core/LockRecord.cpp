/*
 * Installs lock guards on a dataset's before-edit and before-delete hooks, and also before-insert
 * for the whole-dataset lock. Remember must run before Guard, so that the saved previous hooks are
 * chained behind the guards.
 */
#include "core/LockRecord.h"

void TLock::Remember(data::Dataset* dataset, const ILockConditionPtr& condition) {
    dataset_ = dataset;
    condition_ = condition;
    beforeEdit_ = dataset->beforeEdit;
    beforeDelete_ = dataset->beforeDelete;
    beforeInsert_ = dataset->beforeInsert;
}

data::Dataset::Hook TLock::Guard(data::Dataset::Hook previous) const {
    // The guard keeps its own reference to the condition: the hook may outlive the lock object.
    return [condition = condition_, previous = std::move(previous)](data::Dataset& ds) {
        // EAbort cancels the operation silently, and the previous hook runs only when there is no
        // condition or it is not locked.
        if (condition && condition->IsLocked()) throw EAbort();
        if (previous) previous(ds);
    };
}

void TLockRecord::Attach(data::Dataset* dataset, const ILockConditionPtr& condition) {
    if (!dataset) return;
    Remember(dataset, condition);
    // The record lock points the condition at the guarded dataset itself, while the dataset lock
    // leaves that to the caller.
    if (condition) condition->SetDataSet(dataset);
    dataset->beforeEdit = Guard(beforeEdit_);
    dataset->beforeDelete = Guard(beforeDelete_);
}

void TLockDataSet::Attach(data::Dataset* dataset, const ILockConditionPtr& condition) {
    if (!dataset) return;
    Remember(dataset, condition);
    dataset->beforeEdit = Guard(beforeEdit_);
    dataset->beforeDelete = Guard(beforeDelete_);
    dataset->beforeInsert = Guard(beforeInsert_);
}

ILockRecordPtr CreateLockRecord() {
    return std::make_shared<TLockRecord>();
}
ILockDataSetPtr CreateLockDataSet() {
    return std::make_shared<TLockDataSet>();
}
