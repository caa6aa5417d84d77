#include "core/DataListener.h"

#include "platform/data/Dataset.h"

// Controls are re-enabled on both the normal and the exception path, so a failing reopen does not
// leave display updates suspended.
void TDataListener::RefreshDataSet() {
    if (!dataset_) return;
    dataset_->disableControls();
    try {
        dataset_->close();
        dataset_->open();
    } catch (...) {
        dataset_->enableControls();
        throw;
    }
    dataset_->enableControls();
}
