/*
 * Runs the requisites window: a tree of counterparty groups loaded through RequisitesStore on the
 * left, and a TRequisitesGrid with the selected record's values on the right. A change of tree
 * selection goes through selectionMoved, then offerToSave, then showCounterparty, which loads the
 * values and sets currentIdr_ and currentItem_; save, editName and deleteName act on that pair.
 * building_ mutes selection handling while the tree is rebuilt or an item is deleted. Actions
 * supplied by the host are used as given, and makeActions creates only the missing ones. Each
 * successful database change emits requisitesChanged, which the constructor forwards to the data
 * module.
 */
#include "counterparties/FReq.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/IMyRegistry.h"
#include "core/KeepInsideMainWindow.h"
#include "core/WindowFunctions.h"
#include "counterparties/PersonsDataset.h"
#include "counterparties/RequisitesGrid.h"
#include "counterparties/frmPerson.h"
#include "db/DataMod.h"
#include "platform/settings/AppSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/dialogs/fmAdDlg.h"
#include "shared/windows/WindowLayout.h"

namespace counterparties {

namespace {

// Serves as the object name and as the key group under which both the registry flag and the
// settings layout are stored.
const QString kWindowName = QStringLiteral("FReq");

// The icon shows one 16-pixel standard pixmap normally and another while its item is selected; for
// example, a group shows a closed folder normally and an open folder when selected.
QIcon twoStateIcon(QStyle::StandardPixmap normal, QStyle::StandardPixmap selected) {
    QIcon icon;
    const QStyle* style = QApplication::style();
    icon.addPixmap(style->standardIcon(normal).pixmap(16), QIcon::Normal);
    icon.addPixmap(style->standardIcon(selected).pixmap(16), QIcon::Selected);
    return icon;
}

}  // namespace

// The lambda below holds the data module by reference, so the module must outlive the window.
TFReq::TFReq(QWidget* parent, db::TDataMod& data, ReqActions actions)
    : QWidget(parent, Qt::Window), store_(data.MakConn()), actions_(actions) {
    // The buyer and own-firm pickers of other windows read the data module's lists.
    connect(this, &TFReq::requisitesChanged, this, [&data] { data.RequisitesChanged(); });
    setObjectName(kWindowName);
    // The window is deleted once it closes, but closeEvent first offers to save and stores the
    // layout.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Реквизиты"));
    setMinimumSize(650, 300);
    setMaximumHeight(500);
    resize(760, 420);

    // Must run first because the toolbar and the context menu below add the actions_ members, and
    // any missing member is created here.
    makeActions();
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tbxtlbrReq"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->addAction(actions_.addName);
    toolbar_->addAction(actions_.editName);
    toolbar_->addAction(actions_.deleteName);
    toolbar_->addSeparator();
    toolbar_->addAction(actions_.save);
    toolbar_->addAction(actions_.undo);
    toolbar_->addSeparator();
    personsAction_ =
        new QAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Сотрудники"), this);
    personsAction_->setObjectName(QStringLiteral("actPersons"));
    personsAction_->setToolTip(QStringLiteral("Список сотрудников"));
    connect(personsAction_, &QAction::triggered, this, &TFReq::editPersons);
    toolbar_->addAction(personsAction_);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvReq"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sends the Right arrow key from the tree to the grid.
    tree_->installEventFilter(this);
    treeMenu_ = new QMenu(this);
    treeMenu_->setObjectName(QStringLiteral("pmTree"));
    treeMenu_->addAction(actions_.addName);
    treeMenu_->addAction(actions_.editName);
    treeMenu_->addAction(actions_.deleteName);

    grid_ = new TRequisitesGrid(this);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    splitter_->addWidget(tree_);
    splitter_->addWidget(grid_);
    // Only the grid stretches when the window is resized. The initial sizes 220 and 540 add up to
    // the 760-pixel width set by resize.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({220, 540});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(splitter_, 1);

    connect(tree_, &QTreeWidget::currentItemChanged, this, &TFReq::selectionMoved);
    // A right-click first selects the item under the cursor so the menu acts on it. A click on
    // empty space opens the menu with the selection unchanged.
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QTreeWidgetItem* item = tree_->itemAt(pos)) tree_->setCurrentItem(item);
        treeMenu_->popup(tree_->viewport()->mapToGlobal(pos));
    });
    // Typing enables Save; showCounterparty and save disable it again.
    connect(grid_, &TRequisitesGrid::edited, this, [this] { actions_.save->setEnabled(true); });
    // Together with the Right-arrow filter this lets the keyboard move back and forth between the
    // tree and the grid.
    connect(grid_, &TRequisitesGrid::leaveLeft, this, [this] { tree_->setFocus(); });

    TKeepInsideMainWindow::install(this);
    // The stored layout is restored before the tree loads. Loading the tree then selects the first
    // record, which reads the database.
    restoreLayout();
    windows::WindowLayout::cascade(this, parentWidget());
    buildTree();
}

TFReq::~TFReq() = default;

// own creates an action only when its slot is empty, and returns true only then, so icons and
// shortcuts are set only on this window's own actions. The hint is split at the first '|': for
// "Добавить новое имя | Выберите…" the tooltip becomes "Добавить новое имя" and the status tip
// becomes the trimmed rest. A hint without '|' is used whole for both.
void TFReq::makeActions() {
    auto own = [this](QAction*& slot, const char* name, const QString& caption, const QString& hint,
                      auto method) {
        if (slot) return false;
        slot = new QAction(caption, this);
        slot->setObjectName(QString::fromLatin1(name));
        slot->setToolTip(hint.section(QLatin1Char('|'), 0, 0).trimmed());
        slot->setStatusTip(hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1).trimmed()
                                                           : hint);
        connect(slot, &QAction::triggered, this, method);
        return true;
    };
    // Actions made here are answered here; the main window's own actions reach the window through
    // the main window, which calls the slots of the open window.
    if (own(actions_.addName, "ReqAddName", QStringLiteral("Добавить имя"),
            QStringLiteral("Добавить новое имя | Выберите нужный раздел и добавьте к нему новое имя "),
            &TFReq::addName))
        actions_.addName->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    if (own(actions_.editName, "ReqEditName", QStringLiteral("Редактировать имя"),
            QStringLiteral("Редактировать имя"), &TFReq::editName))
        actions_.editName->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    if (own(actions_.deleteName, "ReqDeleteName", QStringLiteral("Удалить имя"),
            QStringLiteral("Удалить имя "), &TFReq::deleteName))
        actions_.deleteName->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    if (own(actions_.save, "ReqSave", QStringLiteral("Сохранить"), QStringLiteral("Сохранить реквизиты"),
            &TFReq::save)) {
        actions_.save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
        // The shortcut is added to the window itself with widget-with-children context, so Ctrl+S
        // fires only while focus is somewhere inside this window.
        actions_.save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        actions_.save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(actions_.save);
    }
    if (own(actions_.undo, "EditUndo2", QStringLiteral("&Отменить"),
            QStringLiteral("Отменить|Отменяет редактирование ячейки"), &TFReq::undoEdit)) {
        actions_.undo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        actions_.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        actions_.undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(actions_.undo);
    }
}

void TFReq::setLeafIcons(QTreeWidgetItem* item) {
    // Built once and shared by every leaf item.
    static const QIcon leaf = twoStateIcon(QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView);
    item->setIcon(0, leaf);
}

// currentIdr_ is cleared first so that no save is offered for a record that is no longer shown.
// building_ keeps currentItemChanged quiet while the tree is cleared and filled.
void TFReq::buildTree() {
    building_ = true;
    currentIdr_ = 0;
    currentItem_ = nullptr;
    tree_->clear();
    try {
        static const QIcon group = twoStateIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon);
        for (const CounterpartyGroup& g : store_.loadGroups()) {
            auto* groupItem = new QTreeWidgetItem(tree_, {g.caption});
            // A group stores idr 0, so showCounterparty treats it as no counterparty. Both groups
            // and leaves carry GroupRole, which addName reads.
            groupItem->setData(0, IdrRole, 0);
            groupItem->setData(0, GroupRole, g.treeIndex);
            groupItem->setIcon(0, group);
            for (const CounterpartyNode& c : g.children) {
                auto* child = new QTreeWidgetItem(groupItem, {c.caption});
                child->setData(0, IdrRole, c.idr);
                child->setData(0, GroupRole, g.treeIndex);
                setLeafIcons(child);
            }
        }
    } catch (const Exception&) {
        // On a load failure the tree stays empty, and showCounterparty(nullptr) empties the grid
        // and makes it read-only.
        tree_->clear();
        building_ = false;
        ui::showError(QStringLiteral("Ошибка создания дерева"));
        showCounterparty(nullptr);
        return;
    }
    building_ = false;
    // The first displayed group is expanded and its first record selected. An empty group is
    // selected itself, and with no groups at all the selection stays null.
    QTreeWidgetItem* seller = tree_->topLevelItem(0);
    if (seller && seller->childCount() > 0) {
        seller->setExpanded(true);
        tree_->setCurrentItem(seller->child(0));
    } else {
        tree_->setCurrentItem(seller);
    }
    // This shows the selection even when setCurrentItem emitted no change, for example when the
    // selection stays null.
    showCounterparty(tree_->currentItem());
}

QTreeWidgetItem* TFReq::groupItemOf(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    // Groups are top-level items, so the parent of a leaf is its group.
    return item->parent() ? item->parent() : item;
}

// Searches leaves only, group by group, and returns the first with this idr or null.
QTreeWidgetItem* TFReq::itemOf(qint64 idr) const {
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree_->topLevelItem(g);
        for (int c = 0; c < group->childCount(); ++c)
            if (group->child(c)->data(0, IdrRole).toLongLong() == idr) return group->child(c);
    }
    return nullptr;
}

bool TFReq::selectIdr(qint64 idr) {
    QTreeWidgetItem* item = itemOf(idr);
    if (!item) return false;
    tree_->setCurrentItem(item);
    return true;
}

void TFReq::selectionMoved(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (building_) return;
    Q_UNUSED(previous);
    // The save offer runs before showCounterparty replaces currentIdr_, so the question and the
    // save still refer to the record being left.
    offerToSave();
    showCounterparty(current);
}

void TFReq::showCounterparty(QTreeWidgetItem* item) {
    // Groups and a null item give idr 0, so the database is read only for idr > 0. values stays
    // empty when the record is missing or could not be read.
    const qint64 idr = item ? item->data(0, IdrRole).toLongLong() : 0;
    std::optional<QStringList> values;
    if (idr > 0) {
        ui::guarded([&] { values = store_.requisites(idr); });
    }
    // Any open editor is committed into the old values before they are overwritten.
    grid_->endEditing();
    // Without loaded values the grid is emptied and read-only, and currentIdr_ becomes 0, so save
    // and gridChanged do nothing.
    currentIdr_ = values ? idr : 0;
    currentItem_ = values ? item : nullptr;
    grid_->setValues(values ? *values : QStringList());
    grid_->setEditable(values.has_value());
    // Freshly loaded values match the database, so there is nothing to save.
    actions_.save->setEnabled(false);
    updateActions();
}

void TFReq::updateActions() {
    const bool counterparty = currentIdr_ > 0;
    actions_.editName->setEnabled(counterparty);
    actions_.deleteName->setEnabled(counterparty);
    // Adding needs only a selected item, group or leaf; editing and deleting need a counterparty
    // on show.
    actions_.addName->setEnabled(tree_->currentItem() != nullptr);
}

bool TFReq::gridChanged() {
    if (currentIdr_ <= 0) return false;
    // Text still in an open cell editor is committed first so that it counts.
    grid_->endEditing();
    try {
        return store_.differsFromStored(currentIdr_, grid_->values());
    } catch (const Exception&) {
        // A read error reports a change, so the user is still asked.
        return true;  // better to ask than to lose what was typed
    }
}

void TFReq::offerToSave() {
    // If the user declines or the save fails, the caller goes on and the typed values are dropped
    // when the grid is reloaded.
    if (gridChanged() && ui::confirm(QStringLiteral("Сохранить изменения? "))) save();
}

bool TFReq::save() {
    if (currentIdr_ <= 0) return false;
    grid_->endEditing();
    QStringList values = grid_->values();
    bool stored = false;
    try {
        // store_.save completes an empty name or nik from the other inside values. The grid is
        // reloaded with them and the caption recomputed; for example, nik "" and name "Alpha"
        // become nik "Alpha" and caption "Alpha".
        store_.save(currentIdr_, values);
        stored = true;
    } catch (const Exception&) {
        ui::showError(QStringLiteral("Ошибка сохранения данных"));
    }
    if (stored) {
        grid_->setValues(values);
        if (currentItem_)
            currentItem_->setText(0, RequisitesStore::nodeCaption(values[RequisitesStore::RowNik],
                                                                  values[RequisitesStore::RowName]));
        emit requisitesChanged();
    }
    // Save is disabled even after a failure; further typing enables it again.
    actions_.save->setEnabled(false);
    return stored;
}

// The new item goes after every child whose caption compares less than or equal, ignoring case, so
// equal captions land after the existing ones, as with the stable sort in loadGroups. With
// children "a" and "c", a new "B" is inserted at 1.
void TFReq::insertSorted(QTreeWidgetItem* group, QTreeWidgetItem* child) {
    int at = 0;
    while (at < group->childCount() &&
           group->child(at)->text(0).compare(child->text(0), Qt::CaseInsensitive) <= 0)
        ++at;
    group->insertChild(at, child);
}

void TFReq::addName() {
    QTreeWidgetItem* selected = tree_->currentItem();
    if (!selected) return;
    const auto name =
        dialogs::TfmAdDlg::ask(QStringLiteral("Введите краткое имя"), QStringLiteral("Новое имя"), this);
    if (!name) return;
    // The new record joins the group of the selection, which is the group itself or the parent of
    // a leaf.
    QTreeWidgetItem* group = groupItemOf(selected);
    group->setExpanded(true);
    const int treeIndex = group->data(0, GroupRole).toInt();
    qint64 idr = 0;
    try {
        idr = store_.add(treeIndex, *name);
    } catch (const Exception&) {
        return;  // a refused insert is cancelled and nothing is added
    }
    emit requisitesChanged();
    // The caption uses the name cut to 50 characters, the nik length that store_.add stores.
    auto* child = new QTreeWidgetItem(QStringList{RequisitesStore::nodeCaption(name->left(50), *name)});
    child->setData(0, IdrRole, idr);
    child->setData(0, GroupRole, treeIndex);
    setLeafIcons(child);
    insertSorted(group, child);
    // showEvent disables the grid while the table is empty, so the first added record re-enables
    // it.
    grid_->setEnabled(true);
    // The resulting selection change offers to save the previous record and loads the new one.
    tree_->setCurrentItem(child);
}

void TFReq::editName() {
    QTreeWidgetItem* item = currentItem_;
    if (!item || currentIdr_ <= 0) return;
    const auto name = dialogs::TfmAdDlg::ask(QStringLiteral("Введите краткое имя"), item->text(0), this);
    if (!name) return;
    QString stored;
    try {
        // rename returns the nik read back from the database, which is the stored value.
        stored = store_.rename(currentIdr_, *name);
    } catch (const Exception&) {
        return;  // a refused change is cancelled silently
    }
    // Only the short name is taken from the database, so other cells typed meanwhile stay.
    QStringList values = grid_->values();
    values[RequisitesStore::RowNik] = stored;
    // setValues leaves Save untouched, and keeping its state means earlier unsaved typing can
    // still be saved.
    const bool otherChanges = actions_.save->isEnabled();
    grid_->setValues(values);
    actions_.save->setEnabled(otherChanges);
    item->setText(0, RequisitesStore::nodeCaption(stored, values[RequisitesStore::RowName]));
    emit requisitesChanged();
}

void TFReq::deleteName() {
    QTreeWidgetItem* item = currentItem_;
    // Only a leaf with a record on show can be deleted.
    if (!item || !item->parent() || currentIdr_ <= 0) return;
    if (!ui::confirm(QStringLiteral("Удалить имя? "))) return;
    try {
        store_.remove(currentIdr_);
    } catch (const Exception&) {
        ui::showError(QStringLiteral("Возникла ошибка при попытке удалить имя"));
        // After a failure the tree is rebuilt so it matches the database again.
        buildTree();
        return;
    }
    emit requisitesChanged();
    QTreeWidgetItem* group = item->parent();
    // With currentIdr_ at 0 and building_ set, deleting the current item neither offers to save
    // the removed record nor loads a selection mid-delete.
    currentIdr_ = 0;  // the deleted record has nothing left to save
    currentItem_ = nullptr;
    building_ = true;
    delete item;
    building_ = false;
    // The first remaining record of the same group is selected, or the group itself when it is now
    // empty, and then shown explicitly.
    tree_->setCurrentItem(group->childCount() > 0 ? group->child(0) : group);
    showCounterparty(tree_->currentItem());
}

void TFReq::undoEdit() {
    // Acts only when the focus is in a line edit, which in this window is an open cell editor.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->undo();
}

void TFReq::editPersons() {
    // The dataset lives only for the modal dialog and is destroyed when execute returns.
    const std::unique_ptr<data::Dataset> persons = CreatePersonsDataset(store_.connection());
    TfrmPerson::execute(*persons, this);
}

void TFReq::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the window is shown, Save is disabled and the grid is enabled only if the table
    // holds a record; a query error leaves the grid disabled.
    actions_.save->setEnabled(false);
    bool any = false;
    try {
        any = store_.hasAny();
    } catch (const Exception&) {
    }
    grid_->setEnabled(any);
}

void TFReq::closeEvent(QCloseEvent* event) {
    // The close goes ahead whatever the user answers.
    offerToSave();
    storeLayout();
    QWidget::closeEvent(event);
}

bool TFReq::eventFilter(QObject* watched, QEvent* event) {
    // Consuming the key stops the tree from expanding items with the Right arrow; other keys are
    // handled as usual.
    if (watched == tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right) {
        grid_->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFReq::restoreLayout() {
    // The very first opening places the window in the main window; later ones take the stored layout.
    const IMyRegistryPtr reg = CreateMyRegistry();
    // IsFirstLoad reads as true while no value is stored, so only the first opening uses
    // PlaceInMainWindow, with 0.7.
    if (reg->ReadBool(kWindowName, QStringLiteral("IsFirstLoad"), true)) {
        PlaceInMainWindow(this, 0.7, parentWidget());
        reg->WriteBool(kWindowName, QStringLiteral("IsFirstLoad"), false);
        return;
    }
    auto s = settings::openSettings();
    s->beginGroup(kWindowName);
    if (s->contains(QStringLiteral("Geometry")))
        restoreGeometry(s->value(QStringLiteral("Geometry")).toByteArray());
    if (s->contains(QStringLiteral("TreeWidth"))) {
        const int tree = s->value(QStringLiteral("TreeWidth")).toInt();
        // The grid side gets the rest of the window width, at least 100: at width 760, a tree
        // width of 300 gives {300, 460} and 700 gives {700, 100}.
        splitter_->setSizes({tree, std::max(100, width() - tree)});
    }
}

void TFReq::storeLayout() {
    auto s = settings::openSettings();
    s->beginGroup(kWindowName);
    s->setValue(QStringLiteral("Geometry"), saveGeometry());
    // The tree's own width is stored as the left splitter size that restoreLayout reapplies.
    s->setValue(QStringLiteral("TreeWidth"), tree_->width());
}

}  // namespace counterparties
