#pragma once

#include "core/DataIntf.h"
#include "core/Listener.h"

namespace data {
class Dataset;
}

// The base of the listeners that act on a data object's dataset (not owned).
class TDataListener : public Broker::TCustomListener, public IDataListener {
public:
    void SetDataSet(data::Dataset* dataset) override { dataset_ = dataset; }
    data::Dataset* DataSet() const { return dataset_; }

protected:
    // Closes and reopens the dataset with display updates suspended.
    void RefreshDataSet();

private:
    data::Dataset* dataset_ = nullptr;
};
