#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace data {
class DatasetModel;
}

namespace ui {

// Cell drawing and editors of a data grid: row-number columns are numbered, the current row can
// stay visible without a selection,
// a cell set for attention gets a red frame, a lookup column is edited by choosing from the lookup
// list, and a text editor takes no more letters than its field holds. The grid's onEditorCreated
// finishes every editor (a key filter, a completer); Enter that takes a completer's suggestion stores
// the value and closes the editor like any other Enter.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DataGridDelegate(data::DatasetModel* model, QObject* parent);

    void setHighlightCurrentRow(bool on) { highlightCurrentRow_ = on; }
    // The text a cell shows: the model's, or in a row-number column the row's position in the
    // current order ("*" for a row being inserted).
    QString cellText(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    data::DatasetModel* datasetModel() const { return model_; }

private:
    void finishOnCompleterEnter(QLineEdit* line) const;

    data::DatasetModel* model_;
    bool highlightCurrentRow_ = false;
};

}  // namespace ui
