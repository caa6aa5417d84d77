#pragma once

#include <QObject>
#include <functional>

#include "platform/data/Dataset.h"
#include "platform/data/DatasetObserver.h"

namespace data {

// Connects a dataset to views. Views listen to its signals instead of the dataset, so a disabled
// source (or a dataset with its controls disabled) keeps them still; enabling it again resets them.
// The hooks mirror the dataset-side events of a data source: update-data runs before every post
// (it may cancel the row or raise EAbort), data-change after a field or the current row changed
// (field is null for a row change), state-change after the dataset's state changed.
class DataSource : public QObject, public DatasetObserver {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(Dataset* dataset, QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Whether typing in a view starts editing by itself.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    DatasetState state() const { return dataset_ ? dataset_->state() : DatasetState::Inactive; }

    std::function<void(DataSource&)> onUpdateData;
    std::function<void(DataSource&, Field*)> onDataChange;
    std::function<void(DataSource&)> onStateChange;

    // DatasetObserver
    void datasetAboutToReset(Dataset&) override;
    void datasetReset(Dataset&) override;
    void rowsAboutToBeInserted(Dataset&, int first, int count) override;
    void rowsInserted(Dataset&, int first, int count) override;
    void rowsAboutToBeRemoved(Dataset&, int first, int count) override;
    void rowsRemoved(Dataset&, int first, int count) override;
    void rowChanged(Dataset&, int row) override;
    void fieldChanged(Dataset&, Field& field) override;
    void currentChanged(Dataset&, int row) override;
    void stateChanged(Dataset&) override;
    void updateData(Dataset&) override;
    void datasetDestroyed(Dataset&) override;

signals:
    void datasetChanged();  // another dataset was attached (or the source was re-enabled)
    void aboutToReset();
    void reset();
    void rowsAboutToBeInsertedSignal(int first, int count);
    void rowsInsertedSignal(int first, int count);
    void rowsAboutToBeRemovedSignal(int first, int count);
    void rowsRemovedSignal(int first, int count);
    void rowDataChanged(int row);
    void fieldDataChanged(data::Field* field);
    void currentRowChanged(int row);
    void stateChangedSignal();
    // Before a post: editors put their pending text into the fields.
    void updatingData();

private:
    bool live() const { return enabled_ && dataset_; }
    Dataset* dataset_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

}  // namespace data
