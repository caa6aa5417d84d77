/*
 * Presents the dataset's rows through the fixed twelve-column table from columns(). connectSource
 * turns the DataSource's signals into Qt's begin and end notifications. resetting_ and
 * pendingRows_ make sure each begin gets exactly one end, and that no dataChanged is sent while a
 * reset or row change is still open. fieldIndex_ caches each column's field index and is refreshed
 * on every reset. data() reads values straight from the dataset for each role, while setData moves
 * the dataset's cursor, opens an edit and writes the field. The alert cell is a row and column
 * pair, reported through Qt::UserRole + 2.
 */
#include "goods/GoodsGridModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLocale>

#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

namespace goods {

namespace {
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCenter = Qt::AlignCenter;
}  // namespace

// The entries must stay in the order of the Column enum, because data, headerData and flags index
// columns() by that enum.
const QVector<TGoodsColumn>& TGoodsGridModel::columns() {
    static const QVector<TGoodsColumn> cols = {
        {QStringLiteral("recnomer"), QStringLiteral("№"), 40, kRight, true, false, {}},
        {QStringLiteral("chk"), QStringLiteral("✔"), 24, kCenter, true, false, {}},
        {QStringLiteral("ID"), QStringLiteral("код товара"), 48, kRight, true, true, {}},
        {QStringLiteral("mark"),
         QStringLiteral("название"),
         220,
         Qt::AlignLeft | Qt::AlignVCenter,
         false,
         true,
         {}},
        {QStringLiteral("catnomer"),
         QStringLiteral("серийный номер"),
         80,
         Qt::AlignLeft | Qt::AlignVCenter,
         false,
         true,
         {}},
        {QStringLiteral("edizm"), QStringLiteral("ед. изм."), 32, kCenter, false, false, {}},
        {QStringLiteral("zak"), QStringLiteral("закупка"), 52, kRight, false, true, {}},
        {QStringLiteral("price"), QStringLiteral("цена"), 52, kRight, false, true, {}},
        {QStringLiteral("procent"), QStringLiteral("наценка"), 60, kRight, true, false,
         QStringLiteral("0.00 %")},
        {QStringLiteral("sold"), QStringLiteral("1 нед."), 60, kCenter, false, true, {}},
        {QStringLiteral("rest1"), QStringLiteral("Магазин"), 52, kRight, true, true, {}},
        {QStringLiteral("rest2"), QStringLiteral("Склад"), 52, kRight, true, true, {}},
    };
    return cols;
}

TGoodsGridModel::TGoodsGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Filling with -1 sizes the cache to kColumnCount, so column lookups stay in range before any
    // source is set.
    fieldIndex_.fill(-1, kColumnCount);
}

data::Dataset* TGoodsGridModel::dataset() const {
    // source_ is a QPointer, so once the DataSource is destroyed this returns null and the model
    // reports no rows.
    return source_ ? source_->dataset() : nullptr;
}

data::Field* TGoodsGridModel::fieldOf(int column) const {
    data::Dataset* ds = dataset();
    if (!ds || column < 0 || column >= kColumnCount) return nullptr;
    // The field is looked up by name on every call; a dataset without that field gives null.
    return ds->findField(columns()[column].field);
}

void TGoodsGridModel::setDataSource(data::DataSource* source) {
    beginResetModel();
    // Disconnecting the old source first means its pending signals can no longer reach the lambdas
    // below.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    // Bookkeeping from the old source is cleared, because a reset or row change it left open will
    // never be ended.
    resetting_ = false;
    pendingRows_ = 0;
    connectSource();
    endResetModel();
}

void TGoodsGridModel::connectSource() {
    fieldIndex_.fill(-1, kColumnCount);
    if (!source_) return;
    auto refreshIndexes = [this] {
        for (int c = 0; c < kColumnCount; ++c) {
            data::Field* f = fieldOf(c);
            fieldIndex_[c] = f ? f->index() : -1;
        }
    };
    refreshIndexes();
    // The dataset may announce a reset again before the first one ended, and report row changes in
    // the middle of one; the model passes each reset on once and no row change inside it.
    connect(source_, &data::DataSource::aboutToReset, this, [this] {
        // A second aboutToReset while a reset is already open is ignored, so Qt sees only one
        // beginResetModel.
        if (resetting_) return;
        resetting_ = true;
        beginResetModel();
    });
    connect(source_, &data::DataSource::reset, this, [this, refreshIndexes] {
        // A reset that arrives without an earlier aboutToReset still opens one, so endResetModel
        // always has a matching begin. Field indexes are refreshed inside the reset because the
        // dataset's fields may have changed.
        if (!resetting_) beginResetModel();
        refreshIndexes();
        alertRow_ = -1;
        pendingRows_ = 0;
        resetting_ = false;
        endResetModel();
    });
    connect(source_, &data::DataSource::rowsAboutToBeInsertedSignal, this, [this](int first, int count) {
        // An announcement during a reset or another open row change is dropped, since the reset
        // covers it. For example, first 10 and count 3 announce rows 10 to 12 and set pendingRows_
        // to 3.
        if (resetting_ || pendingRows_ != 0) return;
        beginInsertRows({}, first, first + count - 1);
        pendingRows_ = count;
    });
    connect(source_, &data::DataSource::rowsInsertedSignal, this, [this] {
        // Only an insert that was begun is ended; a completion for a dropped announcement does
        // nothing.
        if (pendingRows_ <= 0) return;
        pendingRows_ = 0;
        endInsertRows();
    });
    connect(source_, &data::DataSource::rowsAboutToBeRemovedSignal, this, [this](int first, int count) {
        if (resetting_ || pendingRows_ != 0) return;
        beginRemoveRows({}, first, first + count - 1);
        // The count is stored as a negative number, so an insert completion can never close a
        // removal, and a removal completion can never close an insert.
        pendingRows_ = -count;
    });
    connect(source_, &data::DataSource::rowsRemovedSignal, this, [this] {
        if (pendingRows_ >= 0) return;
        pendingRows_ = 0;
        endRemoveRows();
    });
    connect(source_, &data::DataSource::rowDataChanged, this, [this](int row) { rowChanged(row); });
    connect(source_, &data::DataSource::fieldDataChanged, this, [this] {
        // A field change is reported on the dataset's current row.
        if (data::Dataset* ds = dataset()) rowChanged(ds->currentRow());
    });
    connect(source_, &data::DataSource::currentRowChanged, this, [this] {
        // Moving the cursor drops the alert frame and repaints the row that had it.
        if (alertRow_ >= 0) {
            const int row = alertRow_;
            alertRow_ = -1;
            rowChanged(row);
        }
    });
}

void TGoodsGridModel::rowChanged(int row) {
    // Nothing is emitted during a reset, during an open row change, or for a row out of range such
    // as -1.
    if (!resetting_ && pendingRows_ == 0 && row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void TGoodsGridModel::setAlertCell(int row, int column) {
    // The old row is repainted to remove the frame and the new row to show it, so passing -1 only
    // clears the alert.
    const int old = alertRow_;
    alertRow_ = row;
    alertColumn_ = column;
    rowChanged(old);
    rowChanged(row);
}

int TGoodsGridModel::rowCount(const QModelIndex& parent) const {
    data::Dataset* ds = dataset();
    // An inactive dataset shows no rows.
    if (parent.isValid() || !ds || !ds->isActive()) return 0;
    return ds->recordCount();
}

int TGoodsGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TGoodsGridModel::data(const QModelIndex& index, int role) const {
    data::Dataset* ds = dataset();
    // Indexes beyond the current record count return nothing, which covers indexes that have gone
    // stale.
    if (!ds || !index.isValid() || index.row() >= ds->recordCount()) return {};
    const int row = index.row();
    const int col = index.column();
    const int fi = fieldIndex_[col];
    switch (role) {
        case Qt::DisplayRole: {
            // The number of a row is its place in the grid, which the delegate draws; the model
            // marks only a row not stored yet.
            if (col == colRecnomer)
                return ds->isPendingInsertRow(row) ? QVariant(QStringLiteral("*")) : QVariant();
            if (fi < 0) return {};
            // Any non-zero value shows the check mark.
            if (col == colChk) return ds->valueAt(row, fi).toInt() != 0 ? QStringLiteral("✔") : QString();
            if (col == colProcent) {
                const QVariant v = ds->valueAt(row, fi);
                // A value of 12.5 shows as 12.50 % with the locale's decimal separator, and a null
                // value shows nothing.
                return v.isNull() ? QString()
                                  : QLocale().toString(v.toDouble(), 'f', 2) + QStringLiteral(" %");
            }
            return ds->displayTextAt(row, fi).trimmed();
        }
        case Qt::EditRole:
            // The unit column edits the unit's id from the ided field rather than its text, which
            // matches what setData writes.
            if (col == colEdizm) {
                const data::Field* ided = ds->findField(QStringLiteral("ided"));
                return ided ? ds->valueAt(row, ided->index()) : QVariant();
            }
            if (fi < 0) return {};
            return ds->field(fi).formatEditValue(ds->valueAt(row, fi)).trimmed();
        case RawValueRole:
            return fi < 0 ? QVariant() : ds->valueAt(row, fi);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(columns()[col].align);
        case Qt::ForegroundRole:
            if (col == colRecnomer) return QBrush(QColor(0x1f, 0x4e, 0xb4));
            if (col == colChk) return QBrush(QColor(0x1b, 0x8a, 0x2e));
            // A negative stock value in either stock column gets its own foreground brush.
            if ((col == colRest1 || col == colRest2) && fi >= 0 && ds->valueAt(row, fi).toDouble() < 0)
                return QBrush(QColor(0xb0, 0x1c, 0x1c));
            return {};
        case Qt::FontRole:
            if (col == colChk) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::UserRole + 2:  // the cell framed in red
            return row == alertRow_ && col == alertColumn_;
        default:
            return {};
    }
}

bool TGoodsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    data::Dataset* ds = dataset();
    data::Field* f = fieldOf(index.column());
    // The unit is chosen from the list of units: the row keeps its number.
    if (index.column() == colEdizm && ds) f = ds->findField(QStringLiteral("ided"));
    // Only EditRole writes are accepted, and only with an active dataset and a resolved field.
    if (role != Qt::EditRole || !ds || !f || !ds->isActive()) return false;
    try {
        // The cursor moves to the row only when no edit is open; an open edit keeps its own row.
        if (ds->currentRow() != index.row() && !ds->isEditing()) ds->moveTo(index.row());
        if (!ds->isEditing()) ds->edit();
        // The unit column stores the chosen id as a raw value, while the other columns parse the
        // typed text.
        if (index.column() == colEdizm)
            f->setValue(value);
        else
            f->setEditText(value.toString());
    } catch (const EAbort&) {
        emit editRefused();
        return false;
    } catch (const Exception& e) {
        ui::showError(e.message());
        emit editRefused();
        return false;
    }
    // The whole row is reported as changed, not only the edited cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    return true;
}

QVariant TGoodsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    switch (role) {
        case Qt::DisplayRole:
            return columns()[section].title;
        case Qt::ToolTipRole:
            if (section == colChk)
                return QStringLiteral("Чтобы сбросить все флажки, нажми на заголовок столбца");
            return columns()[section].title;
        case Qt::ForegroundRole:
            if (section == colChk) return QBrush(QColor(0x1b, 0x8a, 0x2e));
            return {};
        case Qt::FontRole:
            if (section == colChk) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole:
            // Every header is centred, whatever the alignment of its column.
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        default:
            return {};
    }
}

Qt::ItemFlags TGoodsGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const data::Field* f = fieldOf(index.column());
    if (index.column() == colEdizm && dataset()) f = dataset()->findField(QStringLiteral("ided"));
    // The cell is editable only when its column is not marked read-only and the field, ided for
    // the unit column, allows changes. This means recnomer, chk, ID, procent and the two stock
    // columns are never editable.
    if (f && !columns()[index.column()].readOnly && f->canModify()) fl |= Qt::ItemIsEditable;
    return fl;
}

}  // namespace goods
