#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/data/DataSource.h"

namespace data {

// Shows a dataset in Qt views: one column per shown field, one row per row of the dataset in its
// current order. Rows are virtual: the model reads the dataset's cache only for the rows a view
// paints, so a 100 000-row dataset opens at once. Texts use the fields' display formats (Russian
// locale); Yes/No fields are check boxes; edits go through the dataset (edit, then set the field;
// the row is posted when the cursor leaves it or the owner posts it).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        FieldValueRole = Qt::UserRole + 1,  // the stored value
        FieldNameRole,                      // the column's field name
        PendingInsertRole,                  // true for a row being inserted
    };

    // How a cell is drawn; the owner's hook may change any part of it.
    struct CellStyle {
        QString text;
        QColor background;  // invalid: the view's
        QColor foreground;
        QFont font;
        bool fontSet = false;
        Qt::Alignment alignment;
    };

    explicit DatasetModel(DataSource* source = nullptr, QObject* parent = nullptr);
    ~DatasetModel() override;

    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);
    Dataset* dataset() const { return source_ ? source_->dataset() : nullptr; }

    // Field names shown, in order; an empty list shows every visible field (the default).
    void setColumns(const QStringList& fieldNames);
    QStringList columns() const;
    Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;
    // A title of its own for a column (else the field's label).
    void setTitle(int column, const QString& title);
    QString title(int column) const;
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }
    // Columns the user may not edit whatever the field says.
    void setColumnReadOnly(int column, bool on);
    bool isColumnReadOnly(int column) const;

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
    // The dataset's cursor moved.
    void currentRowChanged(int row);

private:
    void attach();
    void rebuildColumns();
    CellStyle styleOf(int row, int column) const;
    void onAboutToReset();
    void onReset();

    QPointer<DataSource> source_;
    QStringList explicitColumns_;
    QStringList names_;
    std::vector<Field*> fields_;
    QStringList titles_;
    std::vector<bool> columnReadOnly_;
    int rows_ = 0;
    int pendingChange_ = 0;  // rows being inserted (> 0) or removed (< 0) between begin and end
    bool resetting_ = false;
    bool readOnly_ = false;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace data
