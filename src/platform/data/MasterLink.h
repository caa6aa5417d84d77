#pragma once

#include <QVariantMap>

#include "platform/data/DatasetObserver.h"

namespace data {

class Dataset;

// Keeps a detail dataset on its master's current row: before every open the detail's parameters
// take the values of the master's fields of the same names, and an open detail reopens when the
// master moves to a row with other values (or is reopened).
class MasterLink : public DatasetObserver {
public:
    MasterLink(Dataset* detail, Dataset* master);
    ~MasterLink() override;

    Dataset* master() const { return master_; }
    // Copies the master's current values into the detail's parameters; true when any changed.
    bool fillParams();
    void masterGone() { master_ = nullptr; }

    void datasetReset(Dataset&) override { follow(true); }
    void currentChanged(Dataset&, int) override { follow(false); }
    void rowChanged(Dataset& ds, int row) override;
    void datasetDestroyed(Dataset&) override { master_ = nullptr; }

private:
    void follow(bool always);
    Dataset* detail_;
    Dataset* master_;
};

}  // namespace data
