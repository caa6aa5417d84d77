#pragma once

#include <QVariantList>

#include "platform/data/RowValues.h"

namespace data {

// One cached row of a dataset: the values of its result columns and, once computed, of its
// calculated fields. Plain data, so row caches can be built and tested without a database.
struct Record {
    RowValues values;            // result columns, in the order of the statement
    QVariantList calc;           // calculated fields, valid while calcGeneration is current
    quint64 calcGeneration = 0;  // 0: never computed
    qint64 serial = 0;           // the row's bookmark: unique within the dataset, never reused
    bool pendingInsert = false;  // shown while being inserted, not stored yet
};

}  // namespace data
