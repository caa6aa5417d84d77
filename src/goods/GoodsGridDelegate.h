#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace goods {

class TGoodsGridModel;

// Cell drawing and editors of the goods grid: the current row stays visible without a selection,
// a refused stock cell gets a red frame, units are chosen from a list, number cells take only
// digits and one decimal comma (a point becomes a comma), and the name editor offers the names
// entered recently.
class TGoodsGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TGoodsGridDelegate(TGoodsGridModel* model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The numeric key filter: the key a typed character becomes in a number field, or 0 when it
    // is refused ("." becomes ","; a second "," and anything but digits and "," are refused).
    static QChar filterDecimalKey(const QString& currentText, QChar key);

protected:
    // The row number column shows the place of the row in the grid.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGoodsGridModel* model_;
    mutable QStringList recentNames_;  // newest first
};

}  // namespace goods
