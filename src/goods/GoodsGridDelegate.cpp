#include "goods/GoodsGridDelegate.h"

#include <QCompleter>
#include <QLineEdit>

namespace goods {

namespace {
constexpr int kRecentNames = 20;
}

TGoodsGridDelegate::TGoodsGridDelegate(data::DatasetModel* model, int nameColumn, QObject* parent)
    : ui::DataGridDelegate(model, parent), nameColumn_(nameColumn) {}

QWidget* TGoodsGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QWidget* editor = ui::DataGridDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor);
        line && index.column() == nameColumn_ && !recentNames_.isEmpty()) {
        auto* completer = new QCompleter(recentNames_, line);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        line->setCompleter(completer);
    }
    return editor;
}

void TGoodsGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    ui::DataGridDelegate::setModelData(editor, model, index);
    if (index.column() != nameColumn_) return;
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->text().trimmed().isEmpty()) {
        const QString name = index.data(Qt::EditRole).toString();
        recentNames_.removeAll(name);
        recentNames_.prepend(name);
        while (recentNames_.size() > kRecentNames) recentNames_.removeLast();
    }
}

}  // namespace goods
