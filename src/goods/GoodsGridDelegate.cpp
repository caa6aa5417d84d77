/*
 * Draws and edits the goods grid's cells, reading field types, sizes and lookups from the
 * TGoodsGridModel it is given. Painting tints every cell of the view's current row and frames
 * cells the model flags. createEditor picks a unit combo filled from the unit field's lookup
 * dataset, or the default line editor, which gets the field's length limit, the decimal key filter
 * for float fields, and a completer of recent names in the name column. setModelData writes the
 * value back and keeps recentNames_ up to date, and eventFilter runs filterDecimalKey on each
 * printable key typed into a flagged editor.
 */
#include "goods/GoodsGridDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "goods/GoodsGridModel.h"
#include "platform/data/Dataset.h"

namespace goods {

namespace {
// At most 20 names are kept; the oldest ones are dropped first.
constexpr int kRecentNames = 20;
}

TGoodsGridDelegate::TGoodsGridDelegate(TGoodsGridModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

// For example, "12" plus '.' becomes ',' and is accepted, while "1,2" plus ',' is refused. Only
// ASCII digits pass, because isDigit also accepts digits from other scripts.
QChar TGoodsGridDelegate::filterDecimalKey(const QString& currentText, QChar key) {
    if (key == QLatin1Char('.')) key = QLatin1Char(',');
    if (key == QLatin1Char(',')) return currentText.contains(QLatin1Char(',')) ? QChar() : key;
    if (key.isDigit() && key.unicode() < 128) return key;
    return QChar();
}

void TGoodsGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The number is filled in only when the model gives no text, so row 0 shows "1". HasDisplay is
    // set so the base paint draws it.
    if (index.column() == TGoodsGridModel::colRecnomer && option->text.isEmpty()) {
        option->text = QString::number(index.row() + 1);
        option->features |= QStyleOptionViewItem::HasDisplay;
    }
}

void TGoodsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The current row is matched by row alone, so all its cells are tinted, but selected cells
    // keep the selection colour.
    const bool current = view && view->currentIndex().row() == index.row();
    if (current && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, QColor(0xd6, 0xe6, 0xfa));
    // The tint is painted before the base paint so the text lies on top of it, and the frame is
    // drawn afterwards so nothing covers it.
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(Qt::UserRole + 2).toBool()) {
        painter->save();
        painter->setPen(QPen(QColor(0xe0, 0x10, 0x10), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

QWidget* TGoodsGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    if (index.column() == TGoodsGridModel::colEdizm) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("edizmEditor"));
        // Each item shows the trimmed "ed" text and carries the "ided" value as its data. With no
        // lookup dataset the combo stays empty.
        if (data::Field* f = model_->fieldOf(TGoodsGridModel::colEdizm); f && f->lookup().dataset) {
            data::Dataset* units = f->lookup().dataset;
            const int id = units->field(QStringLiteral("ided")).index();
            const int name = units->field(QStringLiteral("ed")).index();
            for (int r = 0; r < units->recordCount(); ++r)
                box->addItem(units->valueAt(r, name).toString().trimmed(), units->valueAt(r, id));
        }
        return box;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const data::Field* f = model_->fieldOf(index.column());
        if (f && data::isFloatType(f->type())) {
            line->setProperty("decimalKeys", true);
            // The cast is needed because createEditor is const while installEventFilter takes a
            // non-const QObject.
            line->installEventFilter(const_cast<TGoodsGridDelegate*>(this));
        }
        // A size of 0 or less leaves the line editor without a length limit.
        if (f && f->size() > 0) line->setMaxLength(f->size());
        // The completer is owned by the line editor and copies recentNames_ as they are when the
        // editor opens.
        if (index.column() == TGoodsGridModel::colMark && !recentNames_.isEmpty()) {
            auto* completer = new QCompleter(recentNames_, line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            line->setCompleter(completer);
        }
    }
    return editor;
}

void TGoodsGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // findData returns -1 for a value that is not in the list, and std::max then selects the
        // first item instead.
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole))));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGoodsGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // An empty combo has currentIndex -1, and then the model is left unchanged.
        if (box->currentIndex() >= 0) model->setData(index, box->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
    if (index.column() != TGoodsGridModel::colMark) return;
    // Blank entries are not recorded. The name is read back from the model, so the list holds what
    // the model stored. Removing it before prepending means a repeated name moves to the front
    // without a duplicate.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->text().trimmed().isEmpty()) {
        const QString name = index.data(Qt::EditRole).toString();
        recentNames_.removeAll(name);
        recentNames_.prepend(name);
        while (recentNames_.size() > kRecentNames) recentNames_.removeLast();
    }
}

bool TGoodsGridDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The view filters every editor through its delegate: only number editors take decimal keys.
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && line->property("decimalKeys").toBool()) {
            auto* k = static_cast<QKeyEvent*>(event);
            const QString text = k->text();
            if (text.size() == 1 && text[0].isPrint()) {
                QString current = line->text();
                // The selected text is removed from the copy because the typed key replaces it, so
                // typing ',' over a selected ',' is allowed.
                if (line->hasSelectedText())
                    current.remove(line->selectionStart(), line->selectedText().size());
                const QChar c = filterDecimalKey(current, text[0]);
                // Returning true swallows the key, so refused characters never reach the editor.
                if (c.isNull()) return true;
                // A changed key, '.' turned into ',', is inserted here by hand and swallowed. An
                // unchanged key goes on to the line editor.
                if (c != text[0]) {
                    line->insert(QString(c));
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace goods
