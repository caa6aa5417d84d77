/*
 * Backs the in-place article editor of the waybill lines: a list model reads article rows straight
 * from a goods dataset on demand, and a line edit drives a QCompleter over that model. The model
 * resets itself whenever the dataset's data source resets, inserts or removes rows, and passes
 * single-row changes on as dataChanged. The editor is shown by start and is closed by finish,
 * which emits closed at most once per start through the finishing_ flag. A chosen row is reported
 * by its idgoods value, read through IdRole.
 */
#include "waybills/ArticlePicker.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>

#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"

namespace waybills {

// ---------------------------------------------------------------- the list

TArticleListModel::TArticleListModel(data::Dataset& goods, const QString& matchField, bool withName,
                                     QObject* parent)
    : QAbstractListModel(parent),
      goods_(goods),
      source_(new data::DataSource(&goods, this)),
      matchField_(matchField),
      withName_(withName) {
    // Inserts and removals are turned into full resets, so the completer rebuilds its filtered
    // rows from scratch; each begin must be matched by its end.
    const auto begin = [this] { beginResetModel(); };
    const auto end = [this] { endResetModel(); };
    connect(source_, &data::DataSource::aboutToReset, this, begin);
    connect(source_, &data::DataSource::reset, this, end);
    connect(source_, &data::DataSource::rowsAboutToBeInsertedSignal, this, begin);
    connect(source_, &data::DataSource::rowsInsertedSignal, this, end);
    connect(source_, &data::DataSource::rowsAboutToBeRemovedSignal, this, begin);
    connect(source_, &data::DataSource::rowsRemovedSignal, this, end);
    // A change may name a row the model no longer counts, so out-of-range rows are dropped.
    connect(source_, &data::DataSource::rowDataChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount()) emit dataChanged(index(row), index(row));
    });
}

int TArticleListModel::rowCount(const QModelIndex& parent) const {
    // A dataset that is not active reads as an empty list, so the completer shows nothing.
    if (parent.isValid() || !goods_.isActive()) return 0;
    return goods_.recordCount();
}

QVariant TArticleListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    // A missing field yields an empty QVariant: an empty string for the text roles and 0 from
    // toLongLong for IdRole.
    const auto value = [&](const QString& name) {
        const data::Field* f = goods_.findField(name);
        return f ? goods_.valueAt(row, f->index()) : QVariant();
    };
    switch (role) {
        case Qt::EditRole:
            return value(matchField_).toString();
        case Qt::DisplayRole:
            if (!withName_) return value(matchField_).toString();
            // Example: with withName_ and matchField "ID", code "1204" and mark "Bolt" show as
            // "1204   Bolt", while EditRole stays "1204", so typing matches only the code.
            return value(matchField_).toString() + QStringLiteral("   ") +
                   value(QStringLiteral("mark")).toString();
        case IdRole:
            return value(QStringLiteral("idgoods"));
        default:
            return {};
    }
}

// Scans every row in order; " bolt " finds a row holding "BOLT", and with duplicates the first row
// wins.
int TArticleListModel::findExact(const QString& text) const {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) return -1;
    const data::Field* f = goods_.findField(matchField_);
    if (!f) return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (goods_.valueAt(r, f->index()).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// ---------------------------------------------------------------- the editor

TArticlePicker::TArticlePicker(TArticleListModel* model, bool matchContains, QWidget* parent)
    : QLineEdit(parent), model_(model), completer_(new QCompleter(model, this)) {
    setFrame(false);
    hide();
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(matchContains ? Qt::MatchContains : Qt::MatchStartsWith);
    completer_->setCompletionRole(Qt::EditRole);
    completer_->setModelSorting(QCompleter::UnsortedModel);
    completer_->setMaxVisibleItems(16);
    completer_->setWidget(this);
    // The popup's key presses pass through eventFilter first, so Enter without a current row can
    // still take the first row.
    completer_->popup()->installEventFilter(this);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        completer_->setCompletionPrefix(text);
        // The list is at least 380 pixels wide even over a narrow cell; an emptied text leaves the
        // list as it stands.
        if (!text.isEmpty()) completer_->complete(QRect(0, 0, std::max(width(), 380), height()));
    });
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                const qint64 id = index.data(TArticleListModel::IdRole).toLongLong();
                // An id of 0 or less closes the picker without choosing.
                if (id > 0) {
                    finish();
                    emit articleChosen(id);
                } else {
                    dismiss();
                }
            });
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::highlighted), this,
            [this](const QModelIndex& index) {
                const qint64 id = index.data(TArticleListModel::IdRole).toLongLong();
                // Only a move to another article is reported; start resets highlighted_, so the
                // first highlight after reopening is always sent.
                if (id > 0 && id != highlighted_) {
                    highlighted_ = id;
                    emit articleHighlighted(id);
                }
            });
}

void TArticlePicker::start(const QRect& cell, const QString& text, bool showList) {
    // Cleared so that finish can close this new round.
    finishing_ = false;
    highlighted_ = 0;
    setGeometry(cell);
    setText(text);
    show();
    raise();
    setFocus();
    if (showList || !text.isEmpty()) {
        completer_->setCompletionPrefix(text);
        completer_->complete(QRect(0, 0, std::max(width(), 380), height()));
    }
}

void TArticlePicker::acceptCurrent() {
    if (isHidden()) return;
    QAbstractItemView* list = completer_->popup();
    if (list->isVisible() && completer_->completionCount() > 0) {
        // The list's current row, else its first one: the article the typed text led to.
        QModelIndex index = list->currentIndex();
        // Example: typing "bol" and pressing Enter with no row highlighted picks the first article
        // the filter shows.
        if (!index.isValid()) index = completer_->completionModel()->index(0, 0);
        const qint64 id = index.data(TArticleListModel::IdRole).toLongLong();
        if (id > 0) {
            finish();
            emit articleChosen(id);
            return;
        }
    }
    // The list was closed or gave no usable id: the whole text is matched exactly instead.
    const int exact = model_->findExact(text());
    if (exact >= 0) {
        const qint64 id = model_->index(exact).data(TArticleListModel::IdRole).toLongLong();
        finish();
        emit articleChosen(id);
        return;
    }
    // The text is copied before finish hides the editor, and only text with non-blank content is
    // reported.
    const QString typed = text();
    finish();
    if (!typed.trimmed().isEmpty()) emit unknownText(typed);
}

void TArticlePicker::dismiss() {
    finish();
}

void TArticlePicker::finish() {
    // Hiding the popup or the editor can take the focus away and reach focusOutEvent, which calls
    // dismiss again; the flag makes that second call return.
    if (finishing_) return;
    finishing_ = true;
    completer_->popup()->hide();
    hide();
    emit closed();
}

void TArticlePicker::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
            dismiss();
            e->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            acceptCurrent();
            e->accept();
            return;
        case Qt::Key_Down:
            // Down with the list closed opens it for the current text; an empty text shows the
            // whole list.
            if (!completer_->popup()->isVisible()) {
                completer_->setCompletionPrefix(text());
                completer_->complete(QRect(0, 0, std::max(width(), 380), height()));
                e->accept();
                return;
            }
            break;
        default:
            break;
    }
    QLineEdit::keyPressEvent(e);
}

bool TArticlePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == completer_->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QAbstractItemView* list = completer_->popup();
        // With a current row set before the popup handles Enter, the completer activates the first
        // row.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !list->currentIndex().isValid() &&
            completer_->completionCount() > 0)
            list->setCurrentIndex(completer_->completionModel()->index(0, 0));
    }
    return QLineEdit::eventFilter(watched, event);
}

void TArticlePicker::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The list takes the mouse while it is open; only leaving for somewhere else closes the picker.
    if (e->reason() == Qt::PopupFocusReason || completer_->popup()->isVisible()) return;
    // Closing this way chooses nothing, as Esc does.
    dismiss();
}

}  // namespace waybills
