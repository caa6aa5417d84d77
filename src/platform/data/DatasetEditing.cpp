// Editing of Dataset: edit, insert, post, cancel, delete and the write-back they trigger.
#include "platform/data/DataDriver.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetObserver.h"
#include "platform/data/GeneratedUpdates.h"

namespace data {

// Throws EDatasetError naming the dataset unless it is in edit or insert state.
void Dataset::requireEditing() const {
    if (!isEditing())
        throw EDatasetError(
            QStringLiteral("Набор данных '%1' не в режиме редактирования или вставки").arg(name_));
}

// With no hook the change is allowed. Otherwise the hook vetoes by setting its cancel argument,
// and the result is the negation of that flag.
bool Dataset::askWillChange(RecordChangeReason reason) {
    if (!onWillChangeRecord) return true;
    bool cancel = false;
    onWillChangeRecord(*this, reason, cancel);
    return !cancel;
}

// Ends a pending edit before another operation: a modified row is posted and an unmodified one
// cancelled. post can throw, which stops the caller before its own work.
void Dataset::checkBrowseMode() {
    if (!active_ || !isEditing()) return;
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::edit() {
    requireActive();
    // A second edit call keeps the current buffer and its changes.
    if (isEditing()) return;
    // An empty view has no row to edit, so edit starts an insert instead.
    if (view_.empty()) {
        insert();
        return;
    }
    if (readOnly_) throw EDatasetError(QStringLiteral("Невозможно изменить набор данных только для чтения"));
    if (beforeEdit) beforeEdit(*this);
    // Edits go to the copy editRec_, while editTarget_ remembers the row. The row itself changes
    // only in finishPost, so discardEdit can drop the copy and the row keeps its old values.
    editTarget_ = currentRecord();
    editRec_ = *editTarget_;
    // A stored row shorter than columnCount_ gets null slots, e.g. 5 values with 7 columns gives 2
    // more; a longer row keeps its size.
    editRec_.values.resize(std::max<qsizetype>(editRec_.values.size(), columnCount_));
    state_ = DatasetState::Edit;
    modified_ = false;
    notify([&](DatasetObserver& o) { o.stateChanged(*this); });
    if (afterEdit) afterEdit(*this);
}

void Dataset::insert() {
    beginInsert(false);
}
void Dataset::append() {
    beginInsert(true);
}

// insert places the new row at the cursor and append after the last row. With no cursor (cur_ -1)
// both place it at the end.
void Dataset::beginInsert(bool atEnd) {
    requireActive();
    if (readOnly_) throw EDatasetError(QStringLiteral("Невозможно изменить набор данных только для чтения"));
    // Posts or cancels a pending edit first; a failure here throws before any row is added.
    checkBrowseMode();
    if (beforeInsert) beforeInsert(*this);
    if (beforeScroll) beforeScroll(*this);
    // records_ owns the record and view_ holds only its raw pointer, valid until removeRecord
    // erases the owner.
    auto rec = std::make_unique<Record>();
    rec->values = RowValues(columnCount_);
    rec->serial = nextSerial_++;
    rec->pendingInsert = true;
    Record* r = rec.get();
    records_.push_back(std::move(rec));
    // Example: with 10 rows and cur_ 3, insert uses position 3 and the old rows 3..9 move down;
    // append uses 10.
    const int pos = atEnd || cur_ < 0 ? int(view_.size()) : cur_;
    // Observers hear about the insertion before view_ changes and again after, the pairing
    // DatasetModel relies on.
    notify([&](DatasetObserver& o) { o.rowsAboutToBeInserted(*this, pos, 1); });
    view_.insert(view_.begin() + pos, r);
    ++calcGeneration_;
    cur_ = pos;
    bof_ = eof_ = false;
    editTarget_ = r;
    editRec_ = *r;
    state_ = DatasetState::Insert;
    notify([&](DatasetObserver& o) { o.rowsInserted(*this, pos, 1); });
    // From here a bad default or a throwing hook removes the new row again through discardEdit
    // before rethrowing.
    try {
        for (auto& f : fields_) {
            if (!f->isData()) continue;
            if (!f->defaultExpression().isEmpty()) {
                QString expr = f->defaultExpression().trimmed();
                // A default starting with a quote loses its first and last characters, so 'abc'
                // becomes abc, before coerce converts it to the field type.
                if (expr.size() >= 2 && (expr.startsWith(u'\'') || expr.startsWith(u'"')))
                    expr = expr.mid(1, expr.size() - 2);
                editRec_.values.set(f->slot_, f->coerce(expr));
            } else if (tempCounterCodes_ && f->type() == FieldType::AutoInc) {
                // A counter field without a default takes nextTempCode_, which decreases by one
                // per new row.
                editRec_.values.set(f->slot_, nextTempCode_--);
            }
        }
        notify([&](DatasetObserver& o) { o.stateChanged(*this); });
        notifyCurrent();
        if (onNewRecord) onNewRecord(*this);
    } catch (...) {
        discardEdit();
        throw;
    }
    // Defaults and onNewRecord may mark the row modified. Clearing the flag makes an untouched new
    // row count as unmodified, so checkBrowseMode cancels it instead of posting it.
    modified_ = false;
    notify([&](DatasetObserver& o) { o.rowChanged(*this, cur_); });
    if (afterInsert) afterInsert(*this);
    if (afterScroll) afterScroll(*this);
}

// Leaves edit or insert state without hooks: a new row disappears, an edited row keeps its values.
void Dataset::discardEdit() {
    const bool wasInsert = state_ == DatasetState::Insert;
    Record* target = editTarget_;
    editTarget_ = nullptr;
    editRec_ = Record();
    state_ = DatasetState::Browse;
    modified_ = false;
    // An inserted row exists only in the cache and is removed; an edited row still holds its
    // stored values and is just redrawn.
    if (wasInsert && target) {
        removeRecord(target);
    } else if (cur_ >= 0) {
        notify([&](DatasetObserver& o) { o.rowChanged(*this, cur_); });
    }
    notify([&](DatasetObserver& o) { o.stateChanged(*this); });
}

// Removes the record from the view, if present, and from records_, which destroys it; r must not
// be used afterwards.
void Dataset::removeRecord(Record* r) {
    const int pos = positionOf(r);
    if (pos >= 0) {
        notify([&](DatasetObserver& o) { o.rowsAboutToBeRemoved(*this, pos, 1); });
        view_.erase(view_.begin() + pos);
        // Keeps the cursor on a row: removing the last of 5 rows with cur_ 4 moves it to 3, and an
        // empty view gives -1.
        if (cur_ >= int(view_.size())) cur_ = int(view_.size()) - 1;
        if (view_.empty()) cur_ = -1;
        notify([&](DatasetObserver& o) { o.rowsRemoved(*this, pos, 1); });
    }
    for (auto it = records_.begin(); it != records_.end(); ++it)
        if (it->get() == r) {
            records_.erase(it);
            break;
        }
    ++calcGeneration_;
    ++dataGeneration_;
    bof_ = cur_ <= 0;
    eof_ = view_.empty();
    if (pos >= 0) notifyCurrent();
}

// Throws for the first required data field whose value is null; counter fields are not checked.
void Dataset::checkRequired() {
    for (auto& f : fields_)
        if (f->isData() && f->isRequired() && f->type() != FieldType::AutoInc && f->value().isNull())
            throw EDatasetError(QStringLiteral("Поле '%1' должно иметь значение").arg(f->displayLabel()));
}

// Runs the write until it succeeds or fails for good. On an Exception the hook may choose Retry
// (run again), Abort (throw EAbort) or leave Fail (rethrow the error). EAbort itself passes
// straight through without asking the hook.
void Dataset::runWrite(const std::function<void()>& write, const ErrorHook& errorHook) {
    while (true) {
        try {
            write();
            return;
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            DataAction action = DataAction::Fail;
            if (errorHook) errorHook(*this, e, action);
            if (action == DataAction::Retry) continue;
            if (action == DataAction::Abort) throw EAbort();
            throw;
        }
    }
}

// Uses the driver when one is set, otherwise updates generated from this dataset.
void Dataset::writeInsert() {
    if (driver_)
        driver_->insertRecord(*this);
    else
        GeneratedUpdates(*this).insertRow();
}

void Dataset::writeUpdate() {
    if (driver_)
        driver_->updateRecord(*this);
    else
        GeneratedUpdates(*this).updateRow();
}

void Dataset::writeDelete() {
    if (driver_)
        driver_->deleteRecord(*this);
    else
        GeneratedUpdates(*this).deleteRow();
}

void Dataset::post() {
    requireActive();
    if (!isEditing()) return;
    // Lets editors push pending text into the fields; an editor may cancel the row instead.
    notify([&](DatasetObserver& o) { o.updateData(*this); });
    if (!isEditing()) return;  // an editor cancelled the row
    checkRequired();
    if (beforePost) beforePost(*this);
    if (!isEditing()) return;  // the hook cancelled the row itself
    const bool inserting = state_ == DatasetState::Insert;
    // A veto throws EAbort and leaves the row in edit state.
    if (!askWillChange(inserting ? RecordChangeReason::Insert : RecordChangeReason::Update)) throw EAbort();
    // Without write-back, or with neither driver nor connection, posting changes only the cache.
    // An edit with no changes skips the update. A failed write throws before finishPost, so the
    // buffer and edit state remain.
    if (writeBack_ && (driver_ || connection_)) {
        if (inserting)
            runWrite([this] { writeInsert(); }, onPostError);
        else if (modified_)
            runWrite([this] { writeUpdate(); }, onPostError);
    }
    finishPost();
}

void Dataset::finishPost() {
    Record* target = editTarget_;
    // Copies the buffer into the row. Zeroing the row's calcGeneration while bumping
    // calcGeneration_ leaves the row behind the dataset's counter.
    target->values = editRec_.values;
    target->pendingInsert = false;
    target->calcGeneration = 0;
    editTarget_ = nullptr;
    editRec_ = Record();
    state_ = DatasetState::Browse;
    modified_ = false;
    ++dataGeneration_;
    ++calcGeneration_;
    if (filtered_ && !recordMatches(target)) {
        // The row no longer satisfies the filter: it leaves the view (and stays in the cache).
        const int pos = positionOf(target);
        if (pos >= 0) {
            notify([&](DatasetObserver& o) { o.rowsAboutToBeRemoved(*this, pos, 1); });
            view_.erase(view_.begin() + pos);
            if (cur_ >= int(view_.size())) cur_ = int(view_.size()) - 1;
            notify([&](DatasetObserver& o) { o.rowsRemoved(*this, pos, 1); });
            notifyCurrent();
        }
    } else {
        notify([&](DatasetObserver& o) { o.rowChanged(*this, cur_); });
    }
    eof_ = view_.empty();
    notify([&](DatasetObserver& o) { o.stateChanged(*this); });
    if (afterPost) afterPost(*this);
}

void Dataset::cancel() {
    // Returns silently when there is nothing to cancel; beforeCancel may itself end the edit,
    // hence the second check.
    if (!active_ || !isEditing()) return;
    if (beforeCancel) beforeCancel(*this);
    if (!isEditing()) return;
    const bool inserting = state_ == DatasetState::Insert;
    if (!askWillChange(inserting ? RecordChangeReason::UndoInsert : RecordChangeReason::UndoUpdate))
        throw EAbort();
    discardEdit();
    if (afterCancel) afterCancel(*this);
}

void Dataset::deleteRecord() {
    requireActive();
    // Deleting the new row while inserting just cancels it, without a write.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (view_.empty())
        throw EDatasetError(QStringLiteral("Невозможно выполнить операцию с пустым набором данных"));
    if (readOnly_) throw EDatasetError(QStringLiteral("Невозможно изменить набор данных только для чтения"));
    if (beforeDelete) beforeDelete(*this);
    // A pending edit is dropped without posting. beforeDelete may have emptied the view, hence the
    // next check.
    if (state_ == DatasetState::Edit) discardEdit();
    if (view_.empty()) return;
    if (!askWillChange(RecordChangeReason::Delete)) throw EAbort();
    // The delete is written before the row leaves the cache, so a failed write keeps the row.
    if (writeBack_ && (driver_ || connection_)) runWrite([this] { writeDelete(); }, onDeleteError);
    removeRecord(currentRecord());
    if (afterDelete) afterDelete(*this);
    if (afterScroll) afterScroll(*this);
}

// Rereads the active record and returns false when there is none or no row came back. Result
// columns are matched to fields by name, and unknown or non-data columns are skipped. Only the
// first returned row is used.
bool Dataset::refreshRecord() {
    requireActive();
    Record* r = activeRecord();
    if (!r) return false;
    sql::ResultSet rs;
    if (driver_)
        rs = driver_->refreshRecord(*this);
    else
        rs = GeneratedUpdates(*this).reread();
    if (rs.rows.empty()) return false;
    for (int c = 0; c < rs.columns.size(); ++c) {
        Field* f = findField(rs.columns[c]);
        if (!f || !f->isData()) continue;
        const int col = f->slot_;
        r->values.set(col, rs.rows.front()[c]);
    }
    r->calcGeneration = 0;
    ++dataGeneration_;
    notify([&](DatasetObserver& o) { o.rowChanged(*this, cur_); });
    return true;
}

}  // namespace data
