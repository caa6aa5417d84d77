#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Exception.h"
#include "platform/data/DatasetError.h"
#include "platform/data/Field.h"
#include "platform/data/Record.h"
#include "platform/sql/Connection.h"

namespace data {

class DataDriver;
class DataSource;
class DatasetObserver;
class FilterExpression;
class MasterLink;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

// What a post-error or delete-error hook decides: raise the error, abandon silently (EAbort), or
// try the write again.
enum class DataAction { Fail, Abort, Retry };

// Why a row is about to change in the database (the will-change-record hook).
enum class RecordChangeReason { Insert, Update, Delete, UndoUpdate, UndoInsert };

enum LocateOption : int { LocateDefault = 0, CaseInsensitive = 0x1, PartialKey = 0x2 };
using LocateOptions = int;

// A row's identity that survives sorting and filtering; 0 means none.
using Bookmark = qint64;

// A set of rows read by one Jet SQL statement with named parameters, cached in memory, with a
// cursor, editing that writes rows back, local filter and sort, calculated and lookup fields and
// master-detail linking. Every operation can be run without any window.
//
// Operations raise EDatasetError for misuse, sql::EDatabaseError for database failures and EAbort
// when a before-hook cancels them silently; callers that run them from the user interface swallow
// EAbort and show the rest.
class Dataset {
public:
    using Hook = std::function<void(Dataset&)>;
    using ErrorHook = std::function<void(Dataset&, const Exception&, DataAction&)>;

    explicit Dataset(QString name = {});
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // --- Statement and parameters
    void setConnection(sql::ConnectionPtr connection) { connection_ = std::move(connection); }
    const sql::ConnectionPtr& connection() const { return connection_; }
    // Setting the statement of an open dataset closes it. The parameter list is parsed from the text
    // (":name" outside string literals) unless parameter parsing is switched off.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void setParamCheck(bool on) { paramCheck_ = on; }
    QStringList paramNames() const { return paramNames_; }
    sql::Params& params() { return params_; }
    const sql::Params& params() const { return params_; }
    void setParam(const QString& name, const QVariant& value) { params_[name] = value; }
    QVariant param(const QString& name) const { return params_.value(name); }
    // Rows are read and written through the driver's statements instead of the own statement.
    void setDataDriver(std::shared_ptr<DataDriver> driver);
    const std::shared_ptr<DataDriver>& dataDriver() const { return driver_; }
    // Table written by the generated insert/update/delete; found in a one-table select when not set.
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const;
    // Whether posts and deletes reach the database (false: the rows live only in memory).
    void setWriteBack(bool on) { writeBack_ = on; }
    bool writeBack() const { return writeBack_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }
    bool canModify() const { return !readOnly_ && active_; }

    // --- Fields. Declared fields are kept across opens; result columns without a declared field get
    // an automatic field on open (reused when the column is still there on the next open).
    Field& addField(const QString& name, FieldType type, int size = 0);
    Field& addCalcField(const QString& name, FieldType type, int size = 0);
    Field& addLookupField(const QString& name, FieldType type, int size, const LookupDef& lookup);
    // Removes the declared fields (only while closed).
    void clearFields();
    Field& field(const QString& name) const;  // raises EDatasetError when missing
    Field* findField(const QString& name) const;
    Field& field(int index) const { return *fields_[size_t(index)]; }
    int fieldCount() const { return int(fields_.size()); }
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    QStringList fieldNames() const;
    QVariant value(const QString& fieldName) const { return field(fieldName).value(); }
    void setValue(const QString& fieldName, const QVariant& v) { field(fieldName).setValue(v); }

    // --- Open and close
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool isActive() const { return active_; }
    // Reading the rows waits until something needs them (a value, a count, a move, a lookup): the
    // dataset opens at once, its statement checked, and costs nothing until then. Off by default.
    void setFetchOnDemand(bool on) { fetchOnDemand_ = on; }
    bool fetchOnDemand() const { return fetchOnDemand_; }
    // Whether the rows of the open dataset are in memory.
    bool rowsFetched() const { return active_ && !pendingFetch_; }
    // Reads the rows again and returns to the row with the same key (or bookmark position).
    void refresh();
    // Reads the active row again (driver's re-read statement, or a generated select by key) and
    // replaces its values; false when the database no longer has it.
    bool refreshRecord();

    // --- State and cursor
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    bool isModified() const { return modified_; }
    int recordCount() const {
        ensureRows();
        return int(view_.size());
    }
    bool isEmpty() const {
        ensureRows();
        return view_.empty();
    }
    // 1-based position of the active row; -1 for a row being inserted; 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo) { moveTo(recNo - 1); }
    // 0-based position of the cursor in the current order, -1 when empty.
    int currentRow() const {
        ensureRows();
        return cur_;
    }
    bool bof() const {
        ensureRows();
        return bof_;
    }
    bool eof() const {
        ensureRows();
        return eof_;
    }
    void first();
    void last();
    void next();
    void prior();
    // Moves by delta rows (clamped); returns how many rows it moved.
    int moveBy(int delta);
    // Moves to a 0-based position (clamped).
    void moveTo(int row);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);  // raises EDatasetError when the row is gone
    // Position of a bookmarked row in the current order, -1 when absent.
    int rowOfBookmark(Bookmark b) const;
    Bookmark bookmarkAt(int row) const;
    // Finds the first row whose key fields (';'-separated) equal the values and moves there.
    bool locate(const QString& keyFields, const QVariantList& values, LocateOptions options = LocateDefault);
    bool locate(const QString& keyField, const QVariant& value, LocateOptions options = LocateDefault) {
        return locate(keyField, QVariantList{value}, options);
    }
    // Position of the first matching row without moving, -1 when none; starts at fromRow.
    int findRow(const QString& keyFields, const QVariantList& values, LocateOptions options = LocateDefault,
                int fromRow = 0) const;
    // Value of resultField in the row whose key fields equal the values; null when none. Uses a
    // hash index kept until the rows change.
    QVariant lookupValue(const QString& keyFields, const QVariantList& values,
                         const QString& resultField) const;

    // --- Editing
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a modified row, cancels an unmodified edit; nothing in browse state.
    void checkBrowseMode();

    // --- Local filter and sort
    // The filter text uses the dialect of the filter row: (mark Like '%ab%'), (price >= 4,995),
    // and/or/not, parentheses, Is [Not] Null, In (...), True/False, chk=-1. A text that cannot be
    // parsed raises EFilterError and leaves the rows unfiltered.
    void setFilter(const QString& text);
    const QString& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool isFiltered() const { return filtered_; }
    // Sets the text and filters when it is not empty (unfilters when it is).
    void applyFilter(const QString& text);
    // Like comparisons and string equality ignore case (default on).
    void setFilterCaseInsensitive(bool on);
    // Further row test applied together with the filter text while filtered.
    std::function<bool(Dataset&)> onFilterRecord;
    // "price,mark,rest1", "idgoods DESC," (a trailing comma is allowed); empty: the order read.
    // The sort is stable. Raises EDatasetError for an unknown field.
    void setSort(const QString& sort);
    const QString& sort() const { return sortText_; }

    // --- Master-detail: before every open the parameters take the values of the master's current
    // row fields of the same names; an open detail reopens when the master moves to another row.
    void setMaster(Dataset* master);
    void setMasterSource(DataSource* source);
    Dataset* master() const;
    std::vector<Dataset*> details() const;

    // --- Display updates (counted)
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }
    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);

    // Forgets the computed calculated fields so that they are computed again when read.
    void invalidateCalcFields();

    // --- Row access without moving the cursor (models, printing). Row = 0-based position.
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    bool isPendingInsertRow(int row) const;

    // --- Events
    Hook beforeOpen, afterOpen, beforeClose, afterClose;
    Hook beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
    Hook beforeCancel, afterCancel, beforeDelete, afterDelete, beforeScroll, afterScroll;
    Hook beforeRefresh, afterRefresh, onNewRecord, onCalcFields;
    ErrorHook onPostError, onDeleteError;
    std::function<void(Dataset&, RecordChangeReason, bool& cancel)> onWillChangeRecord;

protected:
    // Reads the rows: the driver's select or the own statement. MemTable overrides.
    virtual sql::ResultSet fetchRows();
    // Whether the rows come from a statement (the own one or the driver's select), read straight
    // into the row cache, rather than from fetchRows.
    virtual bool readsOwnStatement() const { return true; }
    // Writes the active row (edit buffer) or deletes it.
    virtual void writeInsert();
    virtual void writeUpdate();
    virtual void writeDelete();
    // New rows get temporary negative codes in their counter fields until the database gives one.
    void setTemporaryCounterCodes(bool on) { tempCounterCodes_ = on; }
    // Drops every cached row (nothing is written back); the dataset stays open and empty.
    void removeAllRows();
    // Values of the active row (edit buffer while editing) by result column.
    Record* activeRecord() const;
    const QStringList& resultColumns() const { return resultColumns_; }

private:
    friend class Field;
    friend class MasterLink;
    friend class GeneratedUpdates;
    friend class DataDriver;

    // field storage
    Field& addFieldOfKind(const QString& name, FieldType type, int size, FieldKind kind);
    void bindFields(const QStringList& columns, const QStringList& declaredTypes,
                    const std::vector<QVariantList>* rows);
    // Reads the statement into records_; columns and their declared types come back.
    void readOwnRows(sql::Connection& connection, const QString& text, const sql::Params& params,
                     QStringList& columns, QStringList& declaredTypes);
    // Checks the own statement and binds the fields to its columns, reading no row; false when the
    // statement cannot wait (a stored query).
    bool checkOwnStatement();
    // Reads the rows of an open dataset whose reading waited.
    void ensureRows() const {
        if (pendingFetch_) const_cast<Dataset*>(this)->fetchPending();
    }
    void fetchPending();
    void loadRows();
    FieldType typeOfValues(int col, const std::vector<QVariantList>* rows) const;
    void renumberCalcSlots();
    void discardEdit();
    QVariantList keyValuesOfCurrent(QStringList& names) const;
    int activeRow() const;
    QVariant readField(const Field& f) const;
    QVariant readFieldOf(const Field& f, Record* r, int row) const;
    QVariant readOldValue(const Field& f) const;
    void writeField(Field& f, const QVariant& v);
    void ensureCalc(Record* r, int row) const;
    QVariant lookupFor(const Field& f, Record* r, int row) const;

    // view
    void rebuildView();
    bool recordMatches(Record* r) const;
    void sortView();
    void setCursor(int row, bool notifyScroll);
    void clearRows();
    void invalidateRows();
    int positionOf(const Record* r) const;
    void removeRecord(Record* r);

    // editing helpers
    void requireActive() const;
    void requireEditing() const;
    void checkRequired();
    bool askWillChange(RecordChangeReason reason);
    void beginInsert(bool atEnd);
    void runWrite(const std::function<void()>& write, const ErrorHook& errorHook);
    void finishPost();
    Record* currentRecord() const {
        ensureRows();
        return cur_ >= 0 && cur_ < int(view_.size()) ? view_[size_t(cur_)] : nullptr;
    }

    // notifications
    void notify(const std::function<void(DatasetObserver&)>& f);
    void notifyReset();
    void notifyCurrent();

    QString name_;
    sql::ConnectionPtr connection_;
    QString sql_;
    QStringList paramNames_;
    bool paramCheck_ = true;
    sql::Params params_;
    std::shared_ptr<DataDriver> driver_;
    QString updateTable_;
    bool writeBack_ = true;
    bool readOnly_ = false;

    std::vector<std::unique_ptr<Field>> fields_;
    int calcCount_ = 0;
    int columnCount_ = 0;
    QStringList resultColumns_;

    std::vector<std::unique_ptr<Record>> records_;  // the order read (new rows where inserted)
    std::vector<Record*> view_;                     // filtered and sorted
    qint64 nextSerial_ = 1;
    mutable quint64 calcGeneration_ = 1;
    quint64 dataGeneration_ = 1;  // bumped when rows change: lookup indexes are rebuilt
    mutable QHash<QString, QHash<QString, Record*>> lookupIndexes_;
    mutable quint64 lookupIndexGeneration_ = 0;

    bool active_ = false;
    bool fetchOnDemand_ = false;
    bool pendingFetch_ = false;
    DatasetState state_ = DatasetState::Inactive;
    bool modified_ = false;
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    Record editRec_;                // the edit buffer
    Record* editTarget_ = nullptr;  // the row being edited or inserted

    // Row whose calculated fields are being computed, or which the filter hook is testing.
    mutable Record* ctxRecord_ = nullptr;
    mutable int ctxRow_ = -1;
    mutable bool inCalc_ = false;
    bool tempCounterCodes_ = false;
    qint64 nextTempCode_ = -1;

    QString filterText_;
    bool filtered_ = false;
    bool filterCaseInsensitive_ = true;
    std::shared_ptr<FilterExpression> filterExpr_;
    mutable Record* filterProbe_ = nullptr;      // row the filter expression is reading
    std::function<QVariant(int)> filterReader_;  // made once: reads filterProbe_
    QString sortText_;
    struct SortKey {
        int field;
        bool descending;
    };
    std::vector<SortKey> sortKeys_;

    std::unique_ptr<MasterLink> masterLink_;
    std::vector<Dataset*> details_;
    int disableCount_ = 0;
    bool pendingReset_ = false;
    std::vector<DatasetObserver*> observers_;
};

}  // namespace data
