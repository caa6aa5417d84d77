/*
 * Builds a row of tool buttons from kLooks in the order of the Button enum. Each click calls
 * press, which runs the matching operation on the data source's dataset through guarded and then
 * calls updateButtons. updateButtons derives every button's enabled state from the dataset's
 * activity, edit state, permission to modify, current row and record count. It runs after each
 * press and on each data source signal connected in setDataSource. The bookmark is kept together
 * with the dataset it came from, and it is dropped when the source changes or resets.
 */
#include "platform/ui/DBNavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/data/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"

namespace ui {

namespace {

struct ButtonLook {
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
};

// The table is indexed by Button, so its entries must follow the enum order. Each name becomes the
// button's object name.
const ButtonLook kLooks[DBNavigator::ButtonCount] = {
    {"nbFirst", "Первая ", QStyle::SP_MediaSkipBackward},
    {"nbPrior", "Предыдущая", QStyle::SP_MediaSeekBackward},
    {"nbNext", "Следующая", QStyle::SP_MediaSeekForward},
    {"nbLast", "Последняя", QStyle::SP_MediaSkipForward},
    {"nbInsert", "Вставить запись", QStyle::SP_FileDialogNewFolder},
    {"nbDelete", "Удалить запись", QStyle::SP_TrashIcon},
    {"nbEdit", "Редактировать запись", QStyle::SP_FileDialogDetailedView},
    {"nbPost", "Сохранить изменения", QStyle::SP_DialogApplyButton},
    {"nbCancel", "Отменить изменения", QStyle::SP_DialogCancelButton},
    {"nbSetBookmark", "Запомнить запись", QStyle::SP_DialogSaveButton},
    {"nbGotoBookmark", "Вернуться к запомненной записи", QStyle::SP_ArrowBack},
};

}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DBNavigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Buttons are pushed in enum order, so buttons_ can be indexed by Button, as updateButtons and
    // button() do.
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[i].name));
        b->setToolTip(QString::fromUtf8(kLooks[i].hint));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setAutoRaise(true);
        // Without focus, clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // `i` is captured by value, so each button presses its own operation.
        connect(b, &QToolButton::clicked, this, [this, i] { press(Button(i)); });
        layout->addWidget(b);
        buttons_.push_back(b);
    }
    layout->addStretch();
    // The bookmark buttons exist but start hidden; press and button() still work on them.
    setVisibleButtons({First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel});
    updateButtons();
}

void DBNavigator::setDataSource(data::DataSource* source) {
    // Cuts every connection from the old source to this navigator, so its signals no longer
    // refresh the buttons.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    // A bookmark belongs to the old source's dataset and is not carried over.
    bookmark_.reset();
    if (source_) {
        const auto update = [this] { updateButtons(); };
        // Rows read again are other rows: a bookmark does not survive them.
        connect(source_, &data::DataSource::reset, this, [this] {
            bookmark_.reset();
            updateButtons();
        });
        connect(source_, &data::DataSource::datasetChanged, this, update);
        connect(source_, &data::DataSource::currentRowChanged, this, update);
        connect(source_, &data::DataSource::stateChangedSignal, this, update);
        connect(source_, &data::DataSource::rowsInsertedSignal, this, update);
        connect(source_, &data::DataSource::rowsRemovedSignal, this, update);
        connect(source_, &data::DataSource::fieldDataChanged, this, update);
        // When the source is destroyed, source_ is cleared so that no later call reaches a deleted
        // object, and every button is disabled.
        connect(source_, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            updateButtons();
        });
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(const std::vector<Button>& visible) {
    for (int i = 0; i < ButtonCount; ++i)
        buttons_[size_t(i)]->setVisible(std::find(visible.begin(), visible.end(), Button(i)) !=
                                        visible.end());
}

void DBNavigator::press(Button b) {
    data::Dataset* ds = source_ ? source_->dataset() : nullptr;
    // With no dataset, or an inactive one, a press does nothing at all, not even a refresh of the
    // buttons.
    if (!ds || !ds->isActive()) return;
    ui::guarded([&] {
        switch (b) {
            case First:
                ds->first();
                break;
            case Prior:
                ds->prior();
                break;
            case Next:
                ds->next();
                break;
            case Last:
                ds->last();
                break;
            case Insert:
                ds->insert();
                break;
            case Delete:
                ds->deleteRecord();
                break;
            case Edit:
                ds->edit();
                break;
            case Post:
                ds->post();
                break;
            case Cancel:
                ds->cancel();
                break;
            case SetBookmark:
                bookmark_ = ds->bookmark();
                // The dataset's address is stored next to the bookmark; GotoBookmark and
                // updateButtons only use the bookmark with that same dataset.
                bookmarkDataset_ = ds;
                break;
            case GotoBookmark:
                // The dataset must still accept the bookmark; otherwise GotoBookmark leaves the
                // row where it is.
                if (bookmark_ && bookmarkDataset_ == ds && ds->bookmarkValid(*bookmark_))
                    ds->gotoBookmark(*bookmark_);
                break;
            case ButtonCount:
                break;
        }
    });
    updateButtons();
}

void DBNavigator::updateButtons() {
    // A disabled source counts as having no dataset, so every button is disabled, Post and Cancel
    // included.
    data::Dataset* ds = source_ && source_->isEnabled() ? source_->dataset() : nullptr;
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool canModify = active && ds->canModify();
    const bool hasRows = active && !ds->isEmpty();
    // Example: with 5 records, row 0 disables First and Prior and row 4 disables Next and Last.
    // Inactive, row and last are both -1 and hasRows is false.
    const int row = active ? ds->currentRow() : -1;
    const int last = active ? ds->recordCount() - 1 : -1;
    buttons_[First]->setEnabled(hasRows && !editing && row > 0);
    buttons_[Prior]->setEnabled(hasRows && !editing && row > 0);
    buttons_[Next]->setEnabled(hasRows && !editing && row < last);
    buttons_[Last]->setEnabled(hasRows && !editing && row < last);
    buttons_[Insert]->setEnabled(canModify && !editing);
    buttons_[Delete]->setEnabled(canModify && hasRows && !editing);
    buttons_[Edit]->setEnabled(canModify && hasRows && !editing);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[SetBookmark]->setEnabled(hasRows && !editing);
    buttons_[GotoBookmark]->setEnabled(hasRows && !editing && bookmark_ && bookmarkDataset_ == ds &&
                                       ds->bookmarkValid(*bookmark_));
}

}  // namespace ui
