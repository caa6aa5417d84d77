/*
 * The goods catalogue window: a section tree on the left, the goods grid with navigator and hint
 * label on the right. The constructor builds actions and bars, wires tree and grid signals,
 * registers listeners, and starts a 100 ms single-shot timer whose StartUp creates the TdmGoods
 * data module, binds grid and navigator to it and loads the tree with the stored selection. A
 * change of the tree's selection runs sectionsChanged and BuildGoodsQuery, which reopens the goods
 * for the chosen sections and view mode and recomputes the footers. Most methods return early
 * while dm_ is still null, that is, before StartUp. Two custom event types posted to the window
 * itself defer reopening the goods and refreshing the main data module's goods table.
 */
#include "goods/GoodsForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Broker.h"
#include "core/BrokerCommands.h"
#include "core/IMyRegistry.h"
#include "core/Mediator.h"
#include "core/ModuleSeams.h"
#include "core/WindowFunctions.h"
#include "core/WindowMessages.h"
#include "db/DataMod.h"
#include "goods/GoodsFormBars.h"
#include "goods/GoodsFormCommandListener.h"
#include "goods/GoodsGUIListnr.h"
#include "goods/GoodsGrid.h"
#include "goods/GoodsListReport.h"
#include "goods/GoodsTotals.h"
#include "goods/GoodsViewMode.h"
#include "goods/TypesTree.h"
#include "goods/dmGoods.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/dialogs/fmAdDlg.h"
#include "shared/windows/WindowLayout.h"

namespace goods {

namespace {
// Serves as object name, layout key and registry section for the stored SelNodeID.
const QString kForm = QStringLiteral("GoodsForm");
const QString kCaution = QStringLiteral("Внимание");

void info(const QString& text) {
    ui::Dialogs::instance().messageBox(text, kCaution, ui::Icon::Information, ui::Ok);
}

}  // namespace

// Event types posted to this window and handled in event(); RecalcFooters-side changes post
// goodsChangedEventType.
int TGoodsForm::reopenGoodsEventType() {
    return ReopenGoodsMessage();
}
int TGoodsForm::goodsChangedEventType() {
    return GoodsChangedMessage();
}

TGoodsForm::TGoodsForm(QWidget* mainWindow, db::TDataMod& data)
    : QMainWindow(mainWindow, Qt::Window), mainWindow_(mainWindow), data_(data), conn_(data.MakConn()) {
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Справочник товаров"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(780, 400);

    createActions();
    TGoodsFormBars::build(*this);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);
    // A handle wide enough to be caught: the section tree is widened by dragging it.
    splitter_->setHandleWidth(6);
    tree_ = new TTypesTree(splitter_);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree's menu opens at the click point mapped from the tree's viewport to screen
    // coordinates.
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { typesPopup_->popup(tree_->viewport()->mapToGlobal(p)); });
    rightPart_ = new QWidget(splitter_);
    rightPart_->setObjectName(QStringLiteral("pnlRight"));
    auto* right = new QVBoxLayout(rightPart_);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    grid_ = new TGoodsGrid(rightPart_);
    // The grid asks for its menu on each request, so the menu follows the current view mode and
    // the checked tm_ choice.
    grid_->setPopupProvider([this] { return gridPopupMenu(); });
    right->addWidget(grid_, 1);
    auto* bottom = new QWidget(rightPart_);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    TGoodsFormBars::createNavigator(*this, bottom);
    bl->insertWidget(0, DBNavigator1_);
    pnlHint_ = new QLabel(QStringLiteral("Все товары"), bottom);
    pnlHint_->setObjectName(QStringLiteral("pnlHint"));
    pnlHint_->setFrameShape(QFrame::StyledPanel);
    pnlHint_->setFrameShadow(QFrame::Sunken);
    pnlHint_->setMinimumHeight(24);
    pnlHint_->setContentsMargins(6, 0, 6, 0);
    pnlHint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bl->addWidget(pnlHint_, 1);
    right->addWidget(bottom);
    splitter_->addWidget(tree_);
    splitter_->addWidget(rightPart_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({220, 800});
    setCentralWidget(splitter_);

    tree_->setGoodsSource(grid_);
    connect(tree_, &TTypesTree::sectionsChanged, this, &TGoodsForm::sectionsChanged);
    connect(tree_, &TTypesTree::sectionDropped, this, &TGoodsForm::onSectionDropped);
    connect(tree_, &TTypesTree::goodsDropped, this, &TGoodsForm::onGoodsDropped);
    connect(tree_, &TTypesTree::gridFocusRequested, grid_, &TGoodsGrid::focusHomeColumn);
    connect(grid_, &TGoodsGrid::treeFocusRequested, this, [this] { tree_->setFocus(); });
    // Each filter applied in the grid recomputes the footers with the dataset's filter text.
    connect(grid_, &TGoodsGrid::filterApplied, this, &TGoodsForm::RecalcFooters);
    connect(grid_, &TGoodsGrid::checkMarksCleared, this, [this] {
        // Before StartUp there is no data module, so clearing the check marks notifies nothing.
        if (dm_) dm_->NotifyGoodsChanged();
    });

    // The destructor clears this seam only while it still points here, so a newer catalogue window
    // keeps its registration.
    TModuleSeams::instance().catalogue = this;
    commandListener_ = std::make_unique<TGoodsFormCommandListener>(this);
    Mediator::TMediator::Instance().Add(commandListener_.get());
    guiListener_ = std::make_unique<TGoodsGUIListnr>();
    guiListener_->SetForm(this);
    Broker::GetMediator().Register(guiListener_.get());

    // The first opening takes 0.9 of the main window's client area; later ones the stored layout.
    resize(1000, 640);
    windows::WindowLayout::placeWorkingWindow(this, kForm, mainWindow_);
    TGoodsFormBars::restoreLayout(*this);

    // The data module is created only after the constructor has returned and the event loop has
    // run for 100 ms, so the window can appear before any data is opened.
    startTimer_ = new QTimer(this);
    startTimer_->setObjectName(QStringLiteral("StartTimer"));
    startTimer_->setSingleShot(true);
    startTimer_->setInterval(100);
    connect(startTimer_, &QTimer::timeout, this, &TGoodsForm::StartUp);
    startTimer_->start();
    // No section is selected yet, so the add-subsection, rename and delete actions start disabled.
    updateSectionActions();
}

TGoodsForm::~TGoodsForm() {
    if (TModuleSeams::instance().catalogue == this) TModuleSeams::instance().catalogue = nullptr;
    // Listeners are removed before they are destroyed, and the grid drops its data source before
    // dm_, which owns that dataset, is reset.
    Mediator::TMediator::Instance().Remove(commandListener_.get());
    Broker::GetMediator().Unregister(guiListener_.get());
    commandListener_.reset();
    guiListener_.reset();
    grid_->setDataSource(nullptr);
    dm_.reset();
}

void TGoodsForm::StartUp() {
    // A second call finds startTimer_ null and does nothing; deleteLater is used because this runs
    // inside the timer's own timeout.
    if (!startTimer_) return;
    startTimer_->stop();
    startTimer_->deleteLater();
    startTimer_ = nullptr;
    dm_ = std::make_unique<TdmGoods>(this, conn_);
    // The data module reads the selected section through this callback at the time it needs it.
    dm_->setSelectedSectionSource([this] { return tree_->selectedSectionId(); });
    // A stored change: the footers now, the main data module's goods list once the edit is over.
    connect(dm_.get(), &TdmGoods::goodsChanged, this, [this] {
        QApplication::postEvent(this, new QEvent(QEvent::Type(goodsChangedEventType())));
        RecalcFooters();
    });
    connect(dm_.get(), &TdmGoods::hintChanged, pnlHint_, &QLabel::setText);
    grid_->setDataSource(&dm_->dsGoods());
    DBNavigator1_->setDataSource(&dm_->dsGoods());
    // From here on SetViewMode also rebuilds the goods query.
    loaded_ = true;
    ui::guarded(
        [this] { LoadSectionTree(CreateMyRegistry()->ReadInteger(kForm, QStringLiteral("SelNodeID"), -1)); });
}

void TGoodsForm::LoadSectionTree(int selectId) {
    dm_->sections().load();
    tree_->showSections(dm_->sections().tree(), selectId);
}

void TGoodsForm::sectionsChanged() {
    updateSectionActions();
    const int id = tree_->selectedSectionId();
    try {
        // A failed write of the selection is ignored; the goods are still reloaded.
        CreateMyRegistry()->WriteInteger(kForm, QStringLiteral("SelNodeID"), id);
    } catch (const Exception&) {
    }
    BuildGoodsQuery();
}

void TGoodsForm::updateSectionActions() {
    // Only ids above 0 are real sections: with none selected or a non-positive id such as -1, the
    // three section actions are disabled.
    const bool real = tree_ && tree_->selectedSectionId() > 0;
    for (const char* name : {"AddSubType", "EditType", "DelType"})
        if (QAction* a = action(QString::fromLatin1(name))) a->setEnabled(real);
}

void TGoodsForm::BuildGoodsQuery() {
    // Nothing happens before StartUp or while the tree is empty.
    if (!dm_ || tree_->topLevelItemCount() == 0) return;
    const QString list = dm_->sections().tree().idList(tree_->selectionOrder());
    // The condition is kept in sectionCondition_ so that RecalcFooters totals the same sections.
    sectionCondition_ = GoodsSql::sectionCondition(list, currentViewMode());
    data::Dataset& t = dm_->mtbGds();
    const bool opened = ui::guarded([&] {
        // A pending edit is cancelled before the reopen, otherwise it would be lost mid-edit.
        if (t.isEditing()) t.cancel();
        dm_->openGoods(GoodsSql::selectForCondition(sectionCondition_));
    });
    if (!opened) return;
    // An empty section opens with a new row ready for the first article.
    if (t.isEmpty() && !t.isEditing() && !t.isFiltered()) {
        ui::guarded([&] { t.insert(); });
    }
    // The grid's sort is applied again to the freshly opened rows.
    grid_->reapplySorting();
    RecalcFooters();
    emit goodsReloaded();
}

void TGoodsForm::RecalcFooters() {
    if (!dm_) return;
    const data::Dataset& t = dm_->mtbGds();
    const QString filter = t.isFiltered() ? t.filter() : QString();
    try {
        // compute may return nothing, in which case the footers are left as they are.
        if (auto totals = TGoodsTotals::compute(*conn_, filter, sectionCondition_))
            grid_->setFooterTotals(*totals);
    } catch (const Exception&) {
        // Footers that cannot be computed keep their last figures.
    }
}

void TGoodsForm::AddSection() {
    if (!dm_) return;
    const auto name = dialogs::TfmAdDlg::ask(QStringLiteral("Введите название раздела"),
                                             QStringLiteral("Новый раздел"), this);
    // A cancelled dialog changes nothing; otherwise the tree is redrawn with the new section
    // selected.
    if (!name) return;
    const int id = dm_->sections().addSection(*name);
    tree_->showSections(dm_->sections().tree(), id);
}

void TGoodsForm::AddSubsection() {
    if (!dm_) return;
    const int parent = tree_->selectedSectionId();
    // A subsection needs a real selected section as its parent.
    if (parent <= 0) return;
    const auto name = dialogs::TfmAdDlg::ask(QStringLiteral("Введите название подраздела"),
                                             QStringLiteral("Новый раздел"), this);
    if (!name) return;
    const int id = dm_->sections().addSubsection(parent, *name);
    tree_->showSections(dm_->sections().tree(), id);
}

void TGoodsForm::RenameSection() {
    if (!dm_) return;
    const int id = tree_->selectedSectionId();
    if (id <= 0) return;
    const auto name = dialogs::TfmAdDlg::ask(QStringLiteral("Введите название раздела"),
                                             dm_->sections().tree().node(id)->name, this);
    if (!name) return;
    dm_->sections().rename(id, *name);
    tree_->showSections(dm_->sections().tree(), id);
}

void TGoodsForm::DeleteSection() {
    if (!dm_) return;
    const int id = tree_->selectedSectionId();
    // NotASection returns silently; a section with goods or with subsections is kept and the user
    // is told why.
    switch (dm_->sections().checkDelete(id)) {
        case TSectionCatalog::DeleteCheck::NotASection:
            return;
        case TSectionCatalog::DeleteCheck::HasGoods:
            info(TSectionCatalog::hasGoodsMessage());
            return;
        case TSectionCatalog::DeleteCheck::HasSubsections:
            info(TSectionCatalog::hasSubsectionsMessage());
            return;
        case TSectionCatalog::DeleteCheck::Allowed:
            break;
    }
    // A pending edit is cancelled first; the tree then selects the id deleteSection returns.
    if (dm_->mtbGds().isEditing()) dm_->mtbGds().cancel();
    const int next = dm_->sections().deleteSection(id);
    tree_->showSections(dm_->sections().tree(), next);
}

void TGoodsForm::onSectionDropped(int idtype, int target, bool asSibling) {
    if (!dm_) return;
    ui::guarded([&] {
        // When the move is refused the tree is not redrawn.
        if (dm_->sections().moveSection(idtype, target, asSibling))
            tree_->showSections(dm_->sections().tree(), idtype);
    });
}

void TGoodsForm::onGoodsDropped(const QList<qint64>& idgoods, int target) {
    if (!dm_) return;
    ui::guarded([&] {
        // Moved goods may no longer belong to the shown sections, so the list is reopened; the row
        // selection is cleared whether or not the move succeeded.
        if (dm_->sections().moveGoods(idgoods, target)) ReopenGoods();
    });
    grid_->clearRowSelection();
}

void TGoodsForm::Zakaz() {
    if (!dm_ || tree_->topLevelItemCount() == 0) return;
    ViewMode next = ViewMode::Catalogue;
    // A toggle: from any order view back to the catalogue, and from the catalogue to the order
    // view after the computeOrder hook, when one is installed, has run.
    if (!goods::isOrderView(currentViewMode())) {
        next = ViewMode::Order;
        if (auto& compute = TModuleSeams::instance().computeOrder) compute(*this, 1);
    }
    SetViewMode(next);
}

void TGoodsForm::ZakazFilter() {
    const ViewMode mode = currentViewMode();
    if (!dm_ || !goods::isOrderView(mode)) return;
    // A toggle between Order and OrderFiltered; the action's check mark is set to match before the
    // mode changes.
    const bool filtered = mode != ViewMode::OrderFiltered;
    if (QAction* f = action(QStringLiteral("ZakazFilter"))) {
        f->setCheckable(true);
        f->setChecked(filtered);
    }
    SetViewMode(filtered ? ViewMode::OrderFiltered : ViewMode::Order);
}

void TGoodsForm::SetViewMode(ViewMode mode) {
    setCurrentViewMode(mode);
    // The grid, the order toolbar, the Zakaz button, the price list action and the filter action
    // all follow the new mode; the query is rebuilt only after StartUp.
    grid_->setViewMode(mode);
    const bool order = goods::isOrderView(mode);
    tbxtlbrZakaz_->setVisible(order);
    if (QAction* z = action(QStringLiteral("Zakaz"))) {
        // The order view shows the catalogue's picture on the button that leads back to it.
        if (!zakazIcon_) zakazIcon_ = z->icon();
        const QAction* catalogue = action(QStringLiteral("OpenGoodsAction"));
        z->setIcon(order && catalogue ? catalogue->icon() : *zakazIcon_);
        z->setText(order ? QStringLiteral("Справочник") : QStringLiteral("Заказ"));
        z->setToolTip(order ? QStringLiteral("Вернуться в Справочник товаров")
                            : QStringLiteral("Планирование закупки"));
        z->setStatusTip(z->toolTip());
    }
    if (QAction* p = action(QStringLiteral("PriceListAction"))) p->setEnabled(!order);
    if (QAction* f = action(QStringLiteral("ZakazFilter"))) {
        const bool filtered = mode == ViewMode::OrderFiltered;
        // Leaving the filtered mode unchecks the filter action; entering it relies on ZakazFilter
        // having checked it.
        if (!filtered) f->setChecked(false);
        f->setText(filtered ? QStringLiteral("Снять фильтр") : QStringLiteral("Фильтр"));
        f->setToolTip(filtered ? QStringLiteral("Показать все товары")
                               : QStringLiteral("Показать только заказанные товары"));
        f->setStatusTip(f->toolTip());
    }
    grid_->applyVisibleCols();
    if (loaded_) BuildGoodsQuery();
}

data::Dataset* TGoodsForm::goodsList() {
    return dm_ ? &dm_->mtbGds() : nullptr;
}

bool TGoodsForm::isOrderView() const {
    return goods::isOrderView(currentViewMode());
}

QList<qint64> TGoodsForm::selectedOrCurrentIds() {
    if (!dm_) return {};
    data::Dataset& t = dm_->mtbGds();
    // A pending edit is posted first so the selection reflects stored rows; an inactive or empty
    // dataset gives an empty list.
    if (t.isEditing()) t.checkBrowseMode();
    if (!t.isActive() || t.isEmpty()) return {};
    return grid_->selectedIds();
}

void TGoodsForm::clearRowSelection() {
    grid_->clearRowSelection();
}

bool TGoodsForm::roundPrices() const {
    return tbxtmDoRound_->isChecked();
}

void TGoodsForm::goodsChangedBehind() {
    if (!dm_) return;
    data::Dataset& t = dm_->mtbGds();
    if (t.isEditing()) t.cancel();
    // The same article stays current when it is still listed.
    const QVariant id = t.isActive() && !t.isEmpty() ? t.value(QStringLiteral("idgoods")) : QVariant();
    t.close();
    t.open();
    grid_->reapplySorting();
    if (id.isValid()) t.locate(QStringLiteral("idgoods"), id);
    RecalcFooters();
    // The main data module's goods list is refreshed through a posted event, after the current
    // handler has returned.
    QApplication::postEvent(this, new QEvent(QEvent::Type(goodsChangedEventType())));
    emit goodsReloaded();
}

void TGoodsForm::showOrderWeeks(int weeks) {
    grid_->showOrderWeeks(weeks);
    // The matching week action is checked, e.g. 2 weeks checks "ZakazWeek2".
    if (QAction* a = action(QStringLiteral("ZakazWeek%1").arg(weeks))) {
        a->setCheckable(true);
        a->setChecked(true);
    }
}

QString TGoodsForm::SelectedIdList() {
    return grid_->SelectedIdList();
}

QList<int> TGoodsForm::SelectedSectionIds() const {
    return tree_->selectionOrder();
}

QString TGoodsForm::SelectedSectionsText() const {
    if (!dm_) return QString();
    return dm_->sections().tree().selectedSectionsText(tree_->selectionOrder());
}

void TGoodsForm::ShowGoodsMovements() {
    // Only one movements panel exists at a time; without an installed factory the request fails
    // with a message.
    if (movementsPanel_) return;
    auto& factory = TModuleSeams::instance().goodsMovementsFrame;
    if (!factory)
        throw Exception(QStringLiteral(
            "Движение товара за период пока недоступно: этот раздел программы еще не установлен."));
    auto* panel = new QWidget(rightPart_);
    panel->setObjectName(QStringLiteral("GoodsMvmntsPanel1"));
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    QWidget* frame = nullptr;
    try {
        frame = factory(this, panel, data_.MakConn());
    } catch (...) {
        // The panel is deleted when the factory throws or returns no frame, so nothing half-built
        // stays in the layout.
        delete panel;
        throw;
    }
    if (!frame) {
        delete panel;
        return;
    }
    lay->addWidget(frame);
    // At least 120 pixels, else half the grid: a grid 300 pixels high gives 150.
    panel->setFixedHeight(std::max(120, grid_->height() / 2));
    // Index 1 puts the panel between the grid (index 0) and the bottom bar.
    static_cast<QVBoxLayout*>(rightPart_->layout())->insertWidget(1, panel);
    movementsPanel_ = panel;
    // The frame asks to close: the panel goes half a second later, once the frame's handler returned.
    if (frame->metaObject()->indexOfSignal("closeRequested()") >= 0)
        connect(frame, SIGNAL(closeRequested()), this, SLOT(closeGoodsMovements()));
}

void TGoodsForm::closeGoodsMovements() {
    // The timer is created once and reused; a second request within 500 ms restarts it.
    if (!movementsCloseTimer_) {
        movementsCloseTimer_ = new QTimer(this);
        movementsCloseTimer_->setObjectName(QStringLiteral("GoodsMvmntsCloseTimer"));
        movementsCloseTimer_->setSingleShot(true);
        movementsCloseTimer_->setInterval(500);
        connect(movementsCloseTimer_, &QTimer::timeout, this, [this] {
            if (!movementsPanel_) return;
            movementsPanel_->hide();
            movementsPanel_->deleteLater();
            movementsPanel_ = nullptr;
        });
    }
    movementsCloseTimer_->start();
}

void TGoodsForm::PrintStocktakingList(bool selectedOnly) {
    if (!dm_) return;
    data::Dataset& t = dm_->mtbGds();
    // Controls stay disabled only while the report reads the dataset; on an exception they are
    // re-enabled before it is rethrown, and printing starts after re-enabling.
    t.disableControls();
    TGoodsListReport list;
    try {
        std::vector<int> rows;
        if (selectedOnly) rows = grid_->selectedRowsInOrder();
        list = TGoodsListReport::stocktaking(t, selectedOnly ? &rows : nullptr, SelectedSectionsText());
    } catch (...) {
        t.enableControls();
        throw;
    }
    t.enableControls();
    list.print();
}

void TGoodsForm::PrintGoodsList() {
    if (!dm_) return;
    TGoodsListReport::goodsList(dm_->mtbGds(), SelectedSectionsText()).print();
}

void TGoodsForm::ReopenGoods() {
    if (!dm_) return;
    data::Dataset& t = dm_->mtbGds();
    if (t.isEditing()) t.cancel();
    // Like goodsChangedBehind, but without keeping the current article or notifying the main data
    // module.
    t.close();
    t.open();
    grid_->reapplySorting();
    RecalcFooters();
}

void TGoodsForm::GoodsTableChanged() {
    // The article pickers of the waybill lines read the main data module's goods list.
    if (!data_.IsConnected() || !data_.GoodsTable.connection()) return;
    data::Dataset& goods = data_.GoodsTable;
    if (goods.isEditing()) goods.cancel();
    goods.close();
    goods.open();
    Mediator::TRefreshLookupsByGoodsTableCommand cmd;
    // After the reopen, the lookups built on that table are refreshed through the mediator.
    Mediator::Send(cmd);
}

bool TGoodsForm::event(QEvent* e) {
    if (e->type() == reopenGoodsEventType()) {
        ui::guarded([this] { ReopenGoods(); });
        return true;
    }
    if (e->type() == goodsChangedEventType()) {
        ui::guarded([this] { GoodsTableChanged(); });
        return true;
    }
    // Every other event goes to QMainWindow unchanged.
    return QMainWindow::event(e);
}

void TGoodsForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Only a show from the program, not one from the window system such as restoring from
    // minimized, reapplies the mode.
    if (!e->spontaneous()) SetViewMode(currentViewMode());
}

void TGoodsForm::closeEvent(QCloseEvent* e) {
    if (dm_ && dm_->mtbGds().isEditing()) {
        ui::guarded([this] { dm_->mtbGds().checkBrowseMode(); }, [this] { dm_->mtbGds().cancel(); });
    }
    // Any order view is left before the layout is saved.
    if (goods::isOrderView(currentViewMode())) SetViewMode(ViewMode::Catalogue);
    TGoodsFormBars::saveLayout(*this);
    e->accept();
}

}  // namespace goods

namespace goods {

// --- Actions, menus and toolbars

QAction* TGoodsForm::action(const QString& name) const {
    // An action of the main window with the same name wins over the form's own one.
    if (mainWindow_)
        if (auto* a = mainWindow_->findChild<QAction*>(name)) return a;
    return findChild<QAction*>(name);
}

QAction* TGoodsForm::ensureAction(const QString& name, const QString& caption, const QString& hint,
                                  std::function<void()> handler) {
    // An existing action is returned as it is; the given handler is then not connected.
    if (QAction* a = action(name)) return a;
    // The catalogue opened without a main window that has the action (tests, tools): its own one.
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint);
    // The handler runs under ui::guarded, the same wrapper the form uses for its data steps.
    if (handler) connect(a, &QAction::triggered, this, [handler] { ui::guarded(handler); });
    addAction(a);
    return a;
}

void TGoodsForm::createActions() {
    ensureAction(QStringLiteral("AddType"), QStringLiteral("+ Раздел"),
                 QStringLiteral("Добавить основной раздел"), [this] { AddSection(); });
    ensureAction(QStringLiteral("AddSubType"), QStringLiteral("+ Подраздел"),
                 QStringLiteral("Добавить подраздел"), [this] { AddSubsection(); });
    ensureAction(QStringLiteral("EditType"), QStringLiteral("Изменить"), QStringLiteral("Изменить название"),
                 [this] { RenameSection(); });
    ensureAction(QStringLiteral("DelType"), QStringLiteral("Удалить"), QStringLiteral("Удалить раздел"),
                 [this] { DeleteSection(); });
    ensureAction(QStringLiteral("Zakaz"), QStringLiteral("Заказ"), QStringLiteral("Планирование закупки"),
                 [this] { Zakaz(); });
    ensureAction(QStringLiteral("PereuchetListOpen"), QStringLiteral("Список переучета"), {},
                 [] { Broker::SendCommand(Broker::cmdPereuchetAll); });
    ensureAction(QStringLiteral("actPereuchetSelected"), QStringLiteral("Список переучета(выборочно)"), {},
                 [] { Broker::SendCommand(Broker::cmdPereuchetSelected); });
    ensureAction(QStringLiteral("actOpenGoodsRep"), QStringLiteral("Список товаров"), {}, [this] {
        ui::guarded([] {
            Mediator::TOpenGoodsRep cmd;
            Mediator::Send(cmd);
        });
    });
    QAction* search = ensureAction(QStringLiteral("CtrlFSearch"), QStringLiteral("Поиск"),
                                   QStringLiteral("Поиск по фрагменту названия"), [this] { searchInGrid(); });
    // The Find shortcut goes only on the form's own action; a main window's action keeps its own.
    if (search->parent() == this) search->setShortcut(QKeySequence::Find);
}

int TGoodsForm::contextMenuChoice() const {
    // The first checked of the three tm_ choices; 0 when none is checked.
    for (int i = 0; i < 3; ++i)
        if (tm_[i]->isChecked()) return i;
    return 0;
}

QMenu* TGoodsForm::gridPopupMenu() const {
    QMenu* m = nullptr;
    // The order view uses zakazPopup_; otherwise choice 1 gives pmnPrcnt_, 2 gives pmnEdtZak_ and
    // 0 gives pmnEdtPrc_. A null or empty menu yields nullptr.
    if (goods::isOrderView(currentViewMode()))
        m = zakazPopup_;
    else
        m = contextMenuChoice() == 1 ? pmnPrcnt_ : contextMenuChoice() == 2 ? pmnEdtZak_ : pmnEdtPrc_;
    return m && !m->isEmpty() ? m : nullptr;
}

void TGoodsForm::searchInGrid() {
    if (!dm_ || !dm_->mtbGds().isActive()) return;
    // The last fragment is static, so it is offered again on the next search, in any catalogue
    // window.
    static QString last;
    const auto text = ui::Dialogs::instance().inputText(QStringLiteral("Поиск"),
                                                        QStringLiteral("Фрагмент названия:"), last);
    // A cancelled dialog or a fragment of blanks only does nothing; the trimmed fragment is
    // searched in the mark column.
    if (!text || text->trimmed().isEmpty()) return;
    last = text->trimmed();
    if (!grid_->findNext(QStringLiteral("mark"), last))
        info(QStringLiteral("Товар «%1» не найден.").arg(last));
}

}  // namespace goods
