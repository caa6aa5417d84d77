#pragma once

#include <QStyledItemDelegate>

namespace data {
class DatasetModel;
}

namespace ui {

// Cell drawing and editors of a data grid: the current row can stay visible without a selection,
// a cell set for attention gets a red frame, a lookup column is edited by choosing from the lookup
// list, and a text editor takes no more letters than its field holds. The grid's onEditorCreated
// finishes every editor (a key filter); a window's own delegate may add more (a completer).
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DataGridDelegate(data::DatasetModel* model, QObject* parent);

    void setHighlightCurrentRow(bool on) { highlightCurrentRow_ = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    data::DatasetModel* datasetModel() const { return model_; }

private:
    data::DatasetModel* model_;
    bool highlightCurrentRow_ = false;
};

}  // namespace ui
