/*
 * Presents a Dataset, reached through a DataSource, as a Qt table model. The model keeps its own
 * row count rows_ and changes it only where it tells views about the change. Insert and remove
 * signals arrive as before/after pairs, and pendingChange_ carries the count between them. Resets
 * are bracketed by resetting_. Columns come from rebuildColumns, either from explicit specs or
 * from the dataset's visible fields. data reads each cell from the dataset by row and field index,
 * letting the optional onCellStyle hook override looks. setData edits through the dataset's
 * cursor: it moves to the row, starts an edit, then sets the field.
 */
#include "platform/data/DatasetModel.h"

#include <QBrush>

#include "platform/data/DisplayFormat.h"

namespace data {

namespace {

// Default inks for row-number and check-mark columns; onCellStyle can still replace them per cell.
const QColor kRowNumberInk(0x1f, 0x4e, 0xb4);
const QColor kCheckMarkInk(0x1b, 0x8a, 0x2e);

QFont boldFont() {
    QFont f;
    f.setBold(true);
    return f;
}

bool isSet(const QVariant& v) {
    return !v.isNull() && v.toDouble() != 0.0;
}

}  // namespace

DatasetModel::DatasetModel(DataSource* source, QObject* parent) : QAbstractTableModel(parent) {
    setDataSource(source);
}

DatasetModel::~DatasetModel() = default;

// Disconnects from the previous source first so its signals no longer reach this model, all inside
// one model reset. rows_ stays 0 while the source is disabled; a non-null dataset implies a
// non-null source_ here.
void DatasetModel::setDataSource(DataSource* source) {
    beginResetModel();
    for (auto& c : connections_) disconnect(c);
    connections_.clear();
    source_ = source;
    attach();
    rebuildColumns();
    Dataset* ds = dataset();
    rows_ = ds && source_->isEnabled() ? ds->recordCount() : 0;
    indicatorRow_ = ds ? ds->currentRow() : -1;
    alertRow_ = -1;
    endResetModel();
}

void DatasetModel::attach() {
    if (!source_) return;
    DataSource* s = source_;
    connections_ << connect(s, &DataSource::aboutToReset, this, &DatasetModel::onAboutToReset);
    connections_ << connect(s, &DataSource::reset, this, &DatasetModel::onReset);
    // Opens an insert only at a valid insertion point (first <= rows_) and outside a reset. When
    // skipped, pendingChange_ stays 0, so the matching rowsInserted is ignored and begin/end stay
    // paired.
    connections_ << connect(s, &DataSource::rowsAboutToBeInsertedSignal, this, [this](int first, int count) {
        if (resetting_ || first > rows_) return;
        beginInsertRows(QModelIndex(), first, first + count - 1);
        pendingChange_ = count;
    });
    // The arguments are ignored: the count saved by the about-to signal is what gets added to
    // rows_.
    connections_ << connect(s, &DataSource::rowsInsertedSignal, this, [this](int, int) {
        if (pendingChange_ <= 0) return;
        rows_ += pendingChange_;
        pendingChange_ = 0;
        endInsertRows();
    });
    connections_ << connect(s, &DataSource::rowsAboutToBeRemovedSignal, this, [this](int first, int count) {
        // The removed range must lie inside rows_: with 10 rows, first 8 and count 2 is accepted,
        // while first 9 and count 2 is skipped.
        if (resetting_ || first + count > rows_) return;
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        pendingChange_ = -count;
    });
    connections_ << connect(s, &DataSource::rowsRemovedSignal, this, [this](int, int) {
        if (pendingChange_ >= 0) return;
        rows_ += pendingChange_;
        pendingChange_ = 0;
        endRemoveRows();
    });
    connections_ << connect(s, &DataSource::rowDataChanged, this, &DatasetModel::emitRowChanged);
    // A field set in the row being edited shows at once.
    connections_ << connect(s, &DataSource::fieldDataChanged, this, [this] {
        if (Dataset* ds = dataset()) emitRowChanged(ds->currentRow());
    });
    // The row indicator shows on the current row only: its state and its move touch one or two rows
    // (a change over all rows would make the row titles visit every one of 100 000 rows).
    connections_ << connect(s, &DataSource::stateChangedSignal, this,
                            [this] { indicatorChanged(indicatorRow_); });
    // Moving the cursor drops the alert frame and redraws its row, then repaints the indicator
    // header of both the old and the new row.
    connections_ << connect(s, &DataSource::currentRowChanged, this, [this](int row) {
        if (alertRow_ >= 0) {
            const int old = alertRow_;
            alertRow_ = -1;
            emitRowChanged(old);
        }
        const int old = indicatorRow_;
        indicatorRow_ = row;
        indicatorChanged(old);
        indicatorChanged(row);
        emit currentRowChanged(row);
    });
}

// Header updates are suppressed during a reset or an open insert/remove bracket, when the row
// counts disagree with the view. They are also suppressed for rows outside 0..rows_-1, e.g. -1
// when there is no current row.
void DatasetModel::indicatorChanged(int row) {
    if (!resetting_ && pendingChange_ == 0 && row >= 0 && row < rows_)
        emit headerDataChanged(Qt::Vertical, row, row);
}

// Same guards as indicatorChanged; with no columns there is no cell range to report.
void DatasetModel::emitRowChanged(int row) {
    if (!resetting_ && pendingChange_ == 0 && row >= 0 && row < rows_ && !columns_.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The flag keeps a second aboutToReset from calling beginResetModel twice.
void DatasetModel::onAboutToReset() {
    if (resetting_) return;
    resetting_ = true;
    beginResetModel();
}

// Also handles a reset that arrives without aboutToReset by opening the reset here, so
// endResetModel always has its begin.
void DatasetModel::onReset() {
    if (!resetting_) beginResetModel();
    Dataset* ds = dataset();
    rows_ = ds && source_->isEnabled() ? ds->recordCount() : 0;
    rebuildColumns();
    indicatorRow_ = ds ? ds->currentRow() : -1;
    alertRow_ = -1;
    resetting_ = false;
    endResetModel();
}

// An empty list switches back to automatic columns. columns_ is cleared first so rebuildColumns
// carries no titles or read-only marks over from the old columns.
void DatasetModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    specs_ = columns;
    explicitColumns_ = !columns.isEmpty();
    columns_.clear();
    rebuildColumns();
    endResetModel();
}

void DatasetModel::setColumns(const QStringList& fieldNames) {
    QList<GridColumn> specs;
    for (const QString& name : fieldNames) specs << GridColumn{.field = name};
    setColumns(specs);
}

QStringList DatasetModel::columns() const {
    QStringList names;
    for (const Column& c : columns_) names << c.spec.field;
    return names;
}

// Builds columns_ from the specs. For automatic columns each visible field gets one, reusing the
// spec of an old column with the same field name (exact match) so user titles survive a reset.
void DatasetModel::rebuildColumns() {
    Dataset* ds = dataset();
    QList<GridColumn> specs = specs_;
    if (!explicitColumns_) {
        // Every visible field; a title or read-only mark given to a column stays with its field.
        specs.clear();
        if (ds)
            for (auto& f : ds->fields()) {
                if (!f->isVisible()) continue;
                GridColumn spec{.field = f->name()};
                for (const Column& old : columns_)
                    if (old.spec.field == spec.field) spec = old.spec;
                specs << spec;
            }
    }
    columns_.clear();
    for (const GridColumn& spec : specs) {
        Column c;
        c.spec = spec;
        c.field = ds ? ds->findField(spec.field) : nullptr;
        c.fieldIndex = c.field ? c.field->index() : -1;
        c.editField = c.field;
        if (c.field && c.field->isLookup()) {
            // A lookup column is edited by choosing its key (one key field).
            const QString key = c.field->lookup().keyFields;
            // A compound key (names joined by ';') leaves no edit field, which makes flags refuse
            // edits for this column.
            c.editField = key.contains(u';') ? nullptr : ds->findField(key);
        }
        const FieldType type = c.field ? c.field->type() : FieldType::Unknown;
        // Alignment order: the spec's own, then centred for check boxes and check marks, right for
        // row numbers and numeric fields, left otherwise.
        c.checkBox = spec.kind == GridColumn::Kind::Value && type == FieldType::Boolean;
        if (spec.alignment)
            c.alignment = spec.alignment;
        else if (c.checkBox || spec.kind == GridColumn::Kind::CheckMark)
            c.alignment = Qt::AlignCenter;
        else if (spec.kind == GridColumn::Kind::RowNumber || isNumericType(type))
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        else
            c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        columns_.push_back(c);
    }
}

// An out-of-range column gets a shared default spec instead of failing.
const GridColumn& DatasetModel::columnSpec(int column) const {
    static const GridColumn none;
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)].spec : none;
}

Field* DatasetModel::fieldAt(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)].field : nullptr;
}

Field* DatasetModel::editFieldAt(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)].editField : nullptr;
}

// Field names match without regard to case; the first match wins and -1 means none.
int DatasetModel::columnOf(const QString& fieldName) const {
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].spec.field.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void DatasetModel::setTitle(int column, const QString& title) {
    if (column < 0 || column >= int(columns_.size())) return;
    columns_[size_t(column)].spec.title = title;
    // With explicit columns the title is also written into specs_, since rebuildColumns starts
    // from specs_ and would otherwise lose it.
    if (explicitColumns_ && column < specs_.size()) specs_[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Falls back to the field's label, then to the bare field name when the field was not found.
QString DatasetModel::title(int column) const {
    if (column < 0 || column >= int(columns_.size())) return {};
    const Column& c = columns_[size_t(column)];
    if (!c.spec.title.isEmpty()) return c.spec.title;
    return c.field ? c.field->displayLabel() : c.spec.field;
}

void DatasetModel::setColumnReadOnly(int column, bool on) {
    if (column < 0 || column >= int(columns_.size())) return;
    columns_[size_t(column)].spec.readOnly = on;
    if (explicitColumns_ && column < specs_.size()) specs_[column].readOnly = on;
}

bool DatasetModel::isColumnReadOnly(int column) const {
    return column >= 0 && column < int(columns_.size()) && columns_[size_t(column)].spec.readOnly;
}

// Redraws the previously alerted row to clear its frame and the new row to draw it; -1 for either
// is ignored by emitRowChanged.
void DatasetModel::setAlertCell(int row, int column) {
    const int old = alertRow_;
    alertRow_ = row;
    alertColumn_ = column;
    emitRowChanged(old);
    if (row != old) emitRowChanged(row);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QString DatasetModel::displayText(int row, const Column& c) const {
    Dataset* ds = dataset();
    switch (c.spec.kind) {
        case GridColumn::Kind::RowNumber:
            // A row's position belongs to the view (it changes whenever rows come and go before it,
            // which is no change of the row's data): the grid's delegate writes it.
            return {};
        case GridColumn::Kind::CheckMark:
            // A check-mark column shows the mark only when its field exists and its value is set.
            return c.fieldIndex >= 0 && isSet(ds->valueAt(row, c.fieldIndex)) ? QStringLiteral("✔")
                                                                              : QString();
        case GridColumn::Kind::Value:
            break;
    }
    // Unknown fields and check-box columns have no text: the check box comes from CheckStateRole.
    if (c.fieldIndex < 0 || c.checkBox) return {};
    // The column's display format applies only when the field has none of its own, and formats the
    // value as a number; null shows blank.
    if (!c.spec.displayFormat.isEmpty() && c.field->displayFormat().isEmpty()) {
        const QVariant v = ds->valueAt(row, c.fieldIndex);
        return v.isNull() ? QString() : DisplayFormat::formatFloat(v.toDouble(), c.spec.displayFormat);
    }
    return ds->displayTextAt(row, c.fieldIndex).trimmed();
}

// Starts from the defaults of the column's kind, then lets the hook change anything. The hook is
// called anew for each role asked.
DatasetModel::CellStyle DatasetModel::styleOf(int row, int column) const {
    CellStyle s;
    const Column& c = columns_[size_t(column)];
    if (c.spec.kind == GridColumn::Kind::RowNumber) s.foreground = kRowNumberInk;
    if (c.spec.kind == GridColumn::Kind::CheckMark) {
        s.foreground = kCheckMarkInk;
        s.font = boldFont();
        s.fontSet = true;
    }
    if (onCellStyle) onCellStyle(row, column, s);
    return s;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    Dataset* ds = dataset();
    // The row is checked against both rows_ and the dataset's count, since they can differ between
    // a dataset change and the model's update.
    if (!index.isValid() || !ds || index.row() >= rows_ || index.row() >= ds->recordCount()) return {};
    const Column& c = columns_[size_t(index.column())];
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
            if (onCellStyle) {
                const CellStyle st = styleOf(row, index.column());
                if (st.text) return *st.text;
            }
            return displayText(row, c);
        // Editors get a bool for check boxes, the raw key for lookup columns, and the field's edit
        // text otherwise.
        case Qt::EditRole: {
            if (c.spec.kind != GridColumn::Kind::Value || !c.editField) return {};
            const QVariant v = ds->valueAt(row, c.editField->index());
            if (c.checkBox) return isSet(v);
            if (c.editField != c.field) return v;  // the lookup key
            return c.field->formatEditValue(v).trimmed();
        }
        case Qt::CheckStateRole:
            if (!c.checkBox) return {};
            return isSet(ds->valueAt(row, c.fieldIndex)) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (onCellStyle) {
                const Qt::Alignment a = styleOf(row, index.column()).alignment;
                if (a) return int(a);
            }
            return int(c.alignment);
        case Qt::BackgroundRole: {
            if (!onCellStyle) return {};
            const QColor bg = styleOf(row, index.column()).background;
            return bg.isValid() ? QVariant(QBrush(bg)) : QVariant();
        }
        case Qt::ForegroundRole: {
            // Value columns without a hook use the view's colour; other kinds still return their
            // default ink.
            if (!onCellStyle && c.spec.kind == GridColumn::Kind::Value) return {};
            const QColor fg = styleOf(row, index.column()).foreground;
            return fg.isValid() ? QVariant(QBrush(fg)) : QVariant();
        }
        case Qt::FontRole: {
            if (!onCellStyle && c.spec.kind != GridColumn::Kind::CheckMark) return {};
            const CellStyle s = styleOf(row, index.column());
            return s.fontSet ? QVariant(s.font) : QVariant();
        }
        case FieldValueRole:
            return c.fieldIndex >= 0 ? ds->valueAt(row, c.fieldIndex) : QVariant();
        case FieldNameRole:
            return c.spec.field;
        case PendingInsertRole:
            return ds->isPendingInsertRow(row);
        case AlertRole:
            return row == alertRow_ && index.column() == alertColumn_;
        default:
            return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const Column& c = columns_[size_t(index.column())];
    Dataset* ds = dataset();
    // A cell is editable only in a value column with an edit field, when neither the model nor the
    // column is read-only and both field and dataset allow changes.
    const bool modifiable = c.spec.kind == GridColumn::Kind::Value && c.editField && ds && !readOnly_ &&
                            !c.spec.readOnly && c.editField->canModify() && ds->canModify();
    if (modifiable) fl |= c.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return fl;
}

// Edits happen on the dataset's current record, so the cursor first moves to the row and an edit
// is started. The row is left in edit state, not posted.
bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Dataset* ds = dataset();
    if (!index.isValid() || !ds || index.row() >= ds->recordCount()) return false;
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
    const Column& c = columns_[size_t(index.column())];
    try {
        if (ds->currentRow() != index.row()) ds->moveTo(index.row());
        if (!ds->isEditing()) ds->edit();
        if (role == Qt::CheckStateRole)
            c.editField->setValue(value.toInt() == Qt::Checked);
        else if (value.typeId() == QMetaType::QString && c.editField == c.field)
            c.editField->setEditText(value.toString());
        else
            c.editField->setValue(value);
        emitRowChanged(index.row());
        return true;
    } catch (const EAbort&) {
        emit editRefused();
        return false;
    } catch (const Exception& e) {
        emit operationFailed(e.message());
        emit editRefused();
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(columns_.size())) return {};
        const GridColumn& spec = columns_[size_t(section)].spec;
        switch (role) {
            case Qt::DisplayRole:
                return title(section);
            case Qt::ToolTipRole:
                return spec.titleToolTip.isEmpty() ? title(section) : spec.titleToolTip;
            case Qt::ForegroundRole:
                return spec.kind == GridColumn::Kind::CheckMark ? QVariant(QBrush(kCheckMarkInk))
                                                                : QVariant();
            case Qt::FontRole:
                return spec.kind == GridColumn::Kind::CheckMark ? QVariant(boldFont()) : QVariant();
            case FieldNameRole:
                return spec.field;
            default:
                return {};
        }
    }
    // The vertical header marks only the current row: "*" while inserting, "I" while editing, "►"
    // while browsing.
    if (role == Qt::DisplayRole) {
        Dataset* ds = dataset();
        if (ds && section == ds->currentRow())
            return ds->state() == DatasetState::Insert
                       ? QStringLiteral("*")
                       : (ds->isEditing() ? QStringLiteral("I") : QStringLiteral("►"));
        return QString();
    }
    return {};
}

}  // namespace data
