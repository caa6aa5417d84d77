#pragma once

#include <QStringList>

#include "platform/ui/DataGridDelegate.h"

namespace goods {

// Cell editors of the goods grid: the grid's own, and the name editor offers the names entered
// recently.
class TGoodsGridDelegate : public ui::DataGridDelegate {
    Q_OBJECT
public:
    TGoodsGridDelegate(data::DatasetModel* model, int nameColumn, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int nameColumn_;
    mutable QStringList recentNames_;  // newest first
};

}  // namespace goods
