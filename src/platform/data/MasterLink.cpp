#include "platform/data/MasterLink.h"

#include "platform/data/Dataset.h"

namespace data {

MasterLink::MasterLink(Dataset* detail, Dataset* master) : detail_(detail), master_(master) {
    master_->addObserver(this);
}

MasterLink::~MasterLink() {
    if (master_) master_->removeObserver(this);
}

bool MasterLink::fillParams() {
    if (!master_) return false;
    bool changed = false;
    for (const QString& name : detail_->paramNames()) {
        Field* f = master_->findField(name);
        if (!f) continue;
        const QVariant v = master_->isActive() ? f->value() : QVariant();
        const QVariant old = detail_->param(name);
        if (old.isNull() != v.isNull() || old != v) {
            detail_->setParam(name, v);
            changed = true;
        }
    }
    return changed;
}

void MasterLink::rowChanged(Dataset& ds, int row) {
    if (row == ds.currentRow()) follow(false);
}

void MasterLink::follow(bool always) {
    if (!master_) return;
    // A master whose rows wait is not read for a detail that can wait too: the detail opens again
    // and takes the master's values when its own rows are needed.
    const bool masterWaits = master_->isActive() && !master_->rowsFetched() && detail_->fetchOnDemand();
    if (masterWaits) {
        if (!detail_->isActive()) return;
        detail_->disableControls();
        try {
            detail_->close();
            detail_->open();
        } catch (...) {
            detail_->enableControls();
            throw;
        }
        detail_->enableControls();
        return;
    }
    const bool changed = fillParams();
    if (!detail_->isActive() || (!changed && !always)) return;
    // Reopen with display updates held, so views see one reset.
    detail_->disableControls();
    try {
        detail_->close();
        detail_->open();
    } catch (...) {
        detail_->enableControls();
        throw;
    }
    detail_->enableControls();
}

}  // namespace data
