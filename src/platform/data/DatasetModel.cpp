#include "platform/data/DatasetModel.h"

namespace data {

DatasetModel::DatasetModel(DataSource* source, QObject* parent) : QAbstractTableModel(parent) {
    setDataSource(source);
}

DatasetModel::~DatasetModel() = default;

void DatasetModel::setDataSource(DataSource* source) {
    beginResetModel();
    for (auto& c : connections_) disconnect(c);
    connections_.clear();
    source_ = source;
    attach();
    rebuildColumns();
    Dataset* ds = dataset();
    rows_ = ds && source_->isEnabled() ? ds->recordCount() : 0;
    endResetModel();
}

void DatasetModel::attach() {
    if (!source_) return;
    DataSource* s = source_;
    connections_ << connect(s, &DataSource::aboutToReset, this, &DatasetModel::onAboutToReset);
    connections_ << connect(s, &DataSource::reset, this, &DatasetModel::onReset);
    connections_ << connect(s, &DataSource::rowsAboutToBeInsertedSignal, this, [this](int first, int count) {
        if (resetting_ || first > rows_) return;
        beginInsertRows(QModelIndex(), first, first + count - 1);
        pendingChange_ = count;
    });
    connections_ << connect(s, &DataSource::rowsInsertedSignal, this, [this](int, int) {
        if (pendingChange_ <= 0) return;
        rows_ += pendingChange_;
        pendingChange_ = 0;
        endInsertRows();
    });
    connections_ << connect(s, &DataSource::rowsAboutToBeRemovedSignal, this, [this](int first, int count) {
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
    connections_ << connect(s, &DataSource::rowDataChanged, this, [this](int row) {
        if (row >= 0 && row < rows_ && !fields_.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connections_ << connect(s, &DataSource::stateChangedSignal, this, [this] {
        if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    });
    connections_ << connect(s, &DataSource::currentRowChanged, this, &DatasetModel::currentRowChanged);
}

void DatasetModel::onAboutToReset() {
    if (resetting_) return;
    resetting_ = true;
    beginResetModel();
}

void DatasetModel::onReset() {
    if (!resetting_) beginResetModel();
    Dataset* ds = dataset();
    rows_ = ds && source_->isEnabled() ? ds->recordCount() : 0;
    rebuildColumns();
    resetting_ = false;
    endResetModel();
}

void DatasetModel::setColumns(const QStringList& fieldNames) {
    beginResetModel();
    explicitColumns_ = fieldNames;
    titles_.clear();
    columnReadOnly_.clear();
    rebuildColumns();
    endResetModel();
}

QStringList DatasetModel::columns() const { return names_; }

void DatasetModel::rebuildColumns() {
    Dataset* ds = dataset();
    names_.clear();
    fields_.clear();
    if (!explicitColumns_.isEmpty()) {
        names_ = explicitColumns_;
        for (const QString& n : names_) fields_.push_back(ds ? ds->findField(n) : nullptr);
    } else if (ds) {
        for (auto& f : ds->fields())
            if (f->isVisible()) {
                names_ << f->name();
                fields_.push_back(f.get());
            }
    }
    while (titles_.size() < names_.size()) titles_ << QString();
    columnReadOnly_.resize(size_t(names_.size()), false);
}

Field* DatasetModel::fieldAt(int column) const {
    return column >= 0 && column < int(fields_.size()) ? fields_[size_t(column)] : nullptr;
}

int DatasetModel::columnOf(const QString& fieldName) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void DatasetModel::setTitle(int column, const QString& title) {
    if (column < 0 || column >= titles_.size()) return;
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString DatasetModel::title(int column) const {
    if (column < 0 || column >= names_.size()) return {};
    if (!titles_[column].isEmpty()) return titles_[column];
    Field* f = fieldAt(column);
    return f ? f->displayLabel() : names_[column];
}

void DatasetModel::setColumnReadOnly(int column, bool on) {
    if (column >= 0 && column < int(columnReadOnly_.size())) columnReadOnly_[size_t(column)] = on;
}

bool DatasetModel::isColumnReadOnly(int column) const {
    return column >= 0 && column < int(columnReadOnly_.size()) && columnReadOnly_[size_t(column)];
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(names_.size()); }

DatasetModel::CellStyle DatasetModel::styleOf(int row, int column) const {
    CellStyle s;
    Field* f = fieldAt(column);
    Dataset* ds = dataset();
    if (!f || !ds) return s;
    if (f->type() != FieldType::Boolean) s.text = ds->displayTextAt(row, f->index());
    if (f->type() == FieldType::Boolean) s.alignment = Qt::AlignCenter;
    else if (isNumericType(f->type())) s.alignment = Qt::AlignRight | Qt::AlignVCenter;
    else s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (onCellStyle) onCellStyle(row, column, s);
    return s;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    Dataset* ds = dataset();
    if (!index.isValid() || !ds || index.row() >= rows_ || index.row() >= ds->recordCount()) return {};
    Field* f = fieldAt(index.column());
    if (!f) return {};
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole: return styleOf(row, index.column()).text;
        case Qt::EditRole: {
            const QVariant v = ds->valueAt(row, f->index());
            if (f->type() == FieldType::Boolean) return !v.isNull() && v.toDouble() != 0.0;
            return f->formatEditValue(v);
        }
        case Qt::CheckStateRole:
            if (f->type() != FieldType::Boolean) return {};
            {
                const QVariant v = ds->valueAt(row, f->index());
                return (!v.isNull() && v.toDouble() != 0.0) ? Qt::Checked : Qt::Unchecked;
            }
        case Qt::TextAlignmentRole: return int(styleOf(row, index.column()).alignment);
        case Qt::BackgroundRole: {
            if (!onCellStyle) return {};
            const QColor c = styleOf(row, index.column()).background;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole: {
            if (!onCellStyle) return {};
            const QColor c = styleOf(row, index.column()).foreground;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::FontRole: {
            if (!onCellStyle) return {};
            const CellStyle s = styleOf(row, index.column());
            return s.fontSet ? QVariant(s.font) : QVariant();
        }
        case FieldValueRole: return ds->valueAt(row, f->index());
        case FieldNameRole: return f->name();
        case PendingInsertRole: return ds->isPendingInsertRow(row);
        default: return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Field* f = fieldAt(index.column());
    Dataset* ds = dataset();
    const bool modifiable = f && ds && !readOnly_ && !isColumnReadOnly(index.column()) && f->canModify() && ds->canModify();
    if (modifiable) fl |= f->type() == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Dataset* ds = dataset();
    Field* f = fieldAt(index.column());
    if (!index.isValid() || !ds || !f || index.row() >= ds->recordCount()) return false;
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
    try {
        if (ds->currentRow() != index.row()) ds->moveTo(index.row());
        if (!ds->isEditing()) ds->edit();
        if (role == Qt::CheckStateRole) {
            f->setValue(value.toInt() == Qt::Checked);
        } else if (value.typeId() == QMetaType::QString) {
            f->setEditText(value.toString());
        } else {
            f->setValue(value);
        }
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        emit operationFailed(e.message());
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= names_.size()) return {};
        if (role == Qt::DisplayRole) return title(section);
        if (role == FieldNameRole) return names_[section];
        return {};
    }
    if (role == Qt::DisplayRole) {
        Dataset* ds = dataset();
        if (ds && section == ds->currentRow())
            return ds->state() == DatasetState::Insert ? QStringLiteral("*")
                                                       : (ds->isEditing() ? QStringLiteral("I") : QStringLiteral("►"));
        return QString();
    }
    return {};
}

}  // namespace data
