/*
 * Relays a dataset's observer callbacks to Qt signals and the three hooks, passing them on only
 * while the source is enabled and has a dataset. Attaching another dataset or enabling the source
 * emits aboutToReset and reset around the switch, so views rebuild from scratch. Disabling emits
 * the same pair once and then stays silent. The update-data callback is the one exception: it runs
 * whenever a dataset is attached.
 */
#include "platform/data/DataSource.h"

namespace data {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent) {
    setDataset(dataset);
}

DataSource::~DataSource() {
    if (dataset_) dataset_->removeObserver(this);
}

void DataSource::setDataset(Dataset* dataset) {
    if (dataset == dataset_) return;
    // aboutToReset goes out while the old dataset is still attached, so views can let go of its
    // rows before they disappear.
    if (enabled_) emit aboutToReset();
    if (dataset_) dataset_->removeObserver(this);
    dataset_ = dataset;
    if (dataset_) dataset_->addObserver(this);
    if (enabled_) {
        emit reset();
        emit datasetChanged();
        emit stateChangedSignal();
        // -1 stands for no attached dataset.
        emit currentRowChanged(dataset_ ? dataset_->currentRow() : -1);
    }
}

void DataSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!enabled) {
        // Views are told before enabled_ turns false; after the reset they hear nothing until the
        // source is enabled again.
        emit aboutToReset();
        enabled_ = false;
        emit reset();
        return;
    }
    enabled_ = true;
    emit aboutToReset();
    emit reset();
    emit datasetChanged();
    emit currentRowChanged(dataset_ ? dataset_->currentRow() : -1);
}

void DataSource::datasetAboutToReset(Dataset&) {
    if (live()) emit aboutToReset();
}

void DataSource::datasetReset(Dataset&) {
    if (!live()) return;
    emit reset();
    if (onDataChange) onDataChange(*this, nullptr);
}

void DataSource::rowsAboutToBeInserted(Dataset&, int first, int count) {
    if (live()) emit rowsAboutToBeInsertedSignal(first, count);
}

void DataSource::rowsInserted(Dataset&, int first, int count) {
    if (live()) emit rowsInsertedSignal(first, count);
}

void DataSource::rowsAboutToBeRemoved(Dataset&, int first, int count) {
    if (live()) emit rowsAboutToBeRemovedSignal(first, count);
}

void DataSource::rowsRemoved(Dataset&, int first, int count) {
    if (live()) emit rowsRemovedSignal(first, count);
}

void DataSource::rowChanged(Dataset&, int row) {
    if (!live()) return;
    emit rowDataChanged(row);
    if (onDataChange) onDataChange(*this, nullptr);
}

void DataSource::fieldChanged(Dataset&, Field& field) {
    if (!live()) return;
    emit fieldDataChanged(&field);
    // A field change is also reported as a change of the current row, so views that only track
    // rows repaint it.
    emit rowDataChanged(dataset_->currentRow());
    if (onDataChange) onDataChange(*this, &field);
}

void DataSource::currentChanged(Dataset&, int row) {
    if (!live()) return;
    emit currentRowChanged(row);
    if (onDataChange) onDataChange(*this, nullptr);
}

void DataSource::stateChanged(Dataset&) {
    if (!live()) return;
    emit stateChangedSignal();
    if (onStateChange) onStateChange(*this);
}

void DataSource::updateData(Dataset&) {
    // Editors write their text even when the source is disabled, so no typed value is lost.
    if (!dataset_) return;
    emit updatingData();
    if (onUpdateData) onUpdateData(*this);
}

void DataSource::datasetDestroyed(Dataset&) {
    if (enabled_) emit aboutToReset();
    // The dataset is forgotten without removeObserver, since it is being destroyed and is already
    // walking its own copy of the observer list.
    dataset_ = nullptr;
    if (enabled_) {
        emit reset();
        emit datasetChanged();
    }
}

}  // namespace data
