#pragma once

namespace data {

class Dataset;
class Field;

// Receives what happens to a dataset: data sources, models and master-detail links. Row numbers
// are 0-based positions in the dataset's current (filtered, sorted) order. While the dataset's
// controls are disabled nothing is delivered except datasetDestroyed; enabling them delivers one
// reset.
class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetAboutToReset(Dataset&) {}
    // Opened, closed, refreshed, re-sorted, re-filtered or controls enabled again.
    virtual void datasetReset(Dataset&) {}
    virtual void rowsAboutToBeInserted(Dataset&, int first, int count) {}
    virtual void rowsInserted(Dataset&, int first, int count) {}
    virtual void rowsAboutToBeRemoved(Dataset&, int first, int count) {}
    virtual void rowsRemoved(Dataset&, int first, int count) {}
    // Values of a row changed (posted, cancelled, re-read).
    virtual void rowChanged(Dataset&, int row) {}
    // A field of the active row changed while editing.
    virtual void fieldChanged(Dataset&, Field&) {}
    // The cursor moved to another row.
    virtual void currentChanged(Dataset&, int row) {}
    virtual void stateChanged(Dataset&) {}
    // Just before a post: editors write their pending text; may raise EAbort to stop the post.
    virtual void updateData(Dataset&) {}
    virtual void datasetDestroyed(Dataset&) {}
};

}  // namespace data
