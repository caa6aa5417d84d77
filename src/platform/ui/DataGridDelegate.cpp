/*
 * Draws and edits the cells of a grid over a DatasetModel, asking the model's column spec and
 * field for each column what to do. initStyleOption and cellText replace the shown text of
 * row-number columns. paint lays a current-row fill under the base drawing and an alert frame over
 * it. Editing runs createEditor, setEditorData and setModelData in that order, and the last two
 * recognise the lookup combo box by its object name. A line editor that has a completer gets a
 * returnPressed handler that commits and closes it one event later.
 */
#include "platform/ui/DataGridDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/DataGrid.h"

namespace ui {

// model_ is not owned, and every method uses it without a null check, so the model must be given
// and must outlive the delegate.
DataGridDelegate::DataGridDelegate(data::DatasetModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QString DataGridDelegate::cellText(const QModelIndex& index) const {
    // Only RowNumber columns get a derived text; row index 4 shows "5", and a row with
    // PendingInsertRole set shows "*" instead.
    if (model_->columnSpec(index.column()).kind != data::GridColumn::Kind::RowNumber)
        return index.data().toString();
    return index.data(data::DatasetModel::PendingInsertRole).toBool() ? QStringLiteral("*")
                                                                      : QString::number(index.row() + 1);
}

void DataGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    // The base fills the option first, so the lines below change only the text and keep the font,
    // alignment and colours.
    QStyledItemDelegate::initStyleOption(option, index);
    if (model_->columnSpec(index.column()).kind != data::GridColumn::Kind::RowNumber) return;
    // HasDisplay makes the style draw option->text even when the model's DisplayRole for this
    // column is empty.
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->text = cellText(index);
}

void DataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The fill goes under the base paint so the text stays on top, and selected cells are skipped
    // so the selection still shows; if option.widget is not an item view, nothing is filled.
    if (highlightCurrentRow_) {
        auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && view->currentIndex().row() == index.row() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QColor(0xd6, 0xe6, 0xfa));
    }
    QStyledItemDelegate::paint(painter, option, index);
    // The frame is drawn after the base paint so it lies on top, inset by one pixel so the 2-pixel
    // pen stays within the cell; save/restore keeps the pen from reaching later cells.
    if (index.data(data::DatasetModel::AlertRole).toBool()) {
        painter->save();
        painter->setPen(QPen(QColor(0xe0, 0x10, 0x10), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = nullptr;
    const data::Field* f = model_->fieldAt(index.column());
    // The combo box is used only when the field is a lookup with a dataset and the model's edit
    // field for this column is a different field; otherwise the default editor is made.
    if (f && f->isLookup() && f->lookup().dataset && model_->editFieldAt(index.column()) != f) {
        // The lookup list: its result texts, each carrying its key.
        auto* box = new QComboBox(parent);
        // setEditorData and setModelData look for this object name, so the two must match.
        box->setObjectName(QStringLiteral("lookupEditor"));
        const data::LookupDef& def = f->lookup();
        const data::Field* key = def.dataset->findField(def.lookupKeyFields);
        const data::Field* text = def.dataset->findField(def.resultField);
        // If either field is not found, the list stays empty: setCurrentIndex(0) then leaves the
        // index at -1, and setModelData writes nothing.
        if (key && text)
            for (int r = 0; r < def.dataset->recordCount(); ++r)
                box->addItem(def.dataset->valueAt(r, text->index()).toString().trimmed(),
                             def.dataset->valueAt(r, key->index()));
        editor = box;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A field size of 0 or less leaves the line edit's own length limit.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && f->size() > 0)
            line->setMaxLength(f->size());
    }
    // The hook runs for both kinds of editor and before the completer check, so a completer it
    // adds is handled below.
    if (auto* grid = qobject_cast<const DataGrid*>(option.widget); grid && editor && grid->onEditorCreated)
        grid->onEditorCreated(editor, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->completer())
        finishOnCompleterEnter(line);
    return editor;
}

// While a completer's list is open it takes Enter for itself: the editor then only reports it
// (returnPressed), before the suggestion is put in. The value is stored once the completer is done, and
// the editor closes as it does on Enter, so the grid moves on to the next cell.
void DataGridDelegate::finishOnCompleterEnter(QLineEdit* line) const {
    // connect needs a non-const receiver, and this method is const only because the overrides that
    // call it are.
    auto* self = const_cast<DataGridDelegate*>(this);
    // QPointer lets both lambdas see whether the editor has been destroyed in the meantime.
    connect(line, &QLineEdit::returnPressed, self, [self, editor = QPointer<QLineEdit>(line)] {
        // Without the list the editor's Enter takes the usual way.
        if (!editor || !editor->completer() || !editor->completer()->popup() ||
            !editor->completer()->popup()->isVisible())
            return;
        // Queued so the commit runs after the completer has put its suggestion into the editor.
        QMetaObject::invokeMethod(
            self,
            [self, editor] {
                if (!editor) return;
                emit self->commitData(editor);
                // SubmitModelCache is the hint DataGrid::closeEditor checks before it moves on to
                // the next cell.
                emit self->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            },
            Qt::QueuedConnection);
    });
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor);
        box && box->objectName() == QLatin1String("lookupEditor")) {
        // The lookup is by the key in EditRole; with no match (-1) the first item is chosen, so an
        // empty or unknown key shows the first list entry.
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole))));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor);
        box && box->objectName() == QLatin1String("lookupEditor")) {
        // The key held as the item's data is stored, not the shown text.
        if (box->currentIndex() >= 0) model->setData(index, box->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace ui
