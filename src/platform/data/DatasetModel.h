#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/GridColumn.h"

namespace data {

// Shows a dataset in Qt views: one column per grid column, one row per row of the dataset in its
// current order. Rows are virtual: the model reads the dataset's cache only for the rows a view
// paints, so a 100 000-row dataset opens at once. Texts use the fields' display formats (Russian
// locale, blanks at the ends trimmed); Yes/No fields are check boxes, or marks in a check-mark
// column; a row-number column holds no data (the view numbers its rows); a lookup column is edited
// by choosing its key. Edits
// go through the dataset (edit, then set the field; the row is posted when the cursor leaves it or
// the owner posts it).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        FieldValueRole = Qt::UserRole + 1,  // the stored value
        FieldNameRole,                      // the column's field name
        PendingInsertRole,                  // true for a row being inserted
        AlertRole,                          // true for the cell set by setAlertCell
    };

    // Colours and font of a cell as the owner's hook sets them (invalid: the view's own).
    struct CellStyle {
        QColor background;
        QColor foreground;
        QFont font;
        bool fontSet = false;
        std::optional<QString> text;  // replaces the cell's formatted value when set
        Qt::Alignment alignment;      // the column's own when empty
    };

    explicit DatasetModel(DataSource* source = nullptr, QObject* parent = nullptr);
    ~DatasetModel() override;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    Dataset* dataset() const { return source_ ? source_->dataset() : nullptr; }

    // The columns shown, in order; an empty list shows every visible field (the default).
    void setColumns(const QList<GridColumn>& columns);
    // Columns of these fields with their labels as titles.
    void setColumns(const QStringList& fieldNames);
    QStringList columns() const;
    const GridColumn& columnSpec(int column) const;
    Field* fieldAt(int column) const;
    // The field a cell editor of the column writes: a lookup column's key field, else its own.
    Field* editFieldAt(int column) const;
    int columnOf(const QString& fieldName) const;
    // A title of its own for a column (else the field's label).
    void setTitle(int column, const QString& title);
    QString title(int column) const;
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }
    // Columns the user may not edit whatever the field says.
    void setColumnReadOnly(int column, bool on);
    bool isColumnReadOnly(int column) const;
    // The cell framed for attention (a stock that did not allow an addition); -1 for none. It is
    // dropped when the cursor moves or the rows are read again.
    void setAlertCell(int row, int column);

    // Colours and fonts of the owner (negative stock in red); asked only for those roles.
    std::function<void(int row, int column, CellStyle& style)> onCellStyle;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A change the dataset refused (not a silent abort): the view shows the message.
    void operationFailed(const QString& message);
    // A value typed into a cell was not stored (refused or silently cancelled).
    void editRefused();
    // The dataset's cursor moved.
    void currentRowChanged(int row);

private:
    // What the model keeps per column: the spec, its field and how its cells are drawn.
    struct Column {
        GridColumn spec;
        Field* field = nullptr;
        Field* editField = nullptr;
        int fieldIndex = -1;
        Qt::Alignment alignment;
        bool checkBox = false;  // a Yes/No value column: a check box
    };

    void attach();
    void rebuildColumns();
    void onAboutToReset();
    void onReset();
    void emitRowChanged(int row);
    void indicatorChanged(int row);
    QString displayText(int row, const Column& c) const;
    CellStyle styleOf(int row, int column) const;

    QPointer<DataSource> source_;
    QList<GridColumn> specs_;
    bool explicitColumns_ = false;
    std::vector<Column> columns_;
    int rows_ = 0;
    int pendingChange_ = 0;  // rows being inserted (> 0) or removed (< 0) between begin and end
    bool resetting_ = false;
    bool readOnly_ = false;
    int indicatorRow_ = -1;
    int alertRow_ = -1;
    int alertColumn_ = -1;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace data
