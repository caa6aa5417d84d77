/*
 * Builds the waybill window's actions, toolbar, bottom panel and sale pop-up, and wires each
 * control to a TNakladForm method; as the form's friend it fills the form's private widget fields
 * directly. Actions come first: ensureAction reuses the main window's action of the same name when
 * there is one and otherwise makes a local one, and the toolbar and pop-up then fetch actions only
 * by name through f.action, so createActions must run before createToolbar and createSalePopup.
 * The own-firm sub-menus of the printed forms are filled from the Rekvizit table each time they
 * open, not when built.
 */
#include "waybills/NakladFormBars.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "core/RegFunctions.h"
#include "db/DataMod.h"
#include "platform/sql/Connection.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MenuButton.h"
#include "waybills/NakladForm.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladLinesGrid.h"

namespace waybills {

namespace {

// Entry b of the list is the tooltip of the navigator button whose enum value is b, so lists must
// follow the enum order. The loop stops at the shorter of the list and ButtonCount, and a null
// entry leaves that button's tooltip untouched; in the lines navigator the eighth entry is null.
void setHints(ui::DBNavigator* nav, const std::vector<const char*>& hints) {
    for (int b = 0; b < int(hints.size()) && b < ui::DBNavigator::ButtonCount; ++b)
        if (hints[size_t(b)])
            nav->button(ui::DBNavigator::Button(b))->setToolTip(QString::fromUtf8(hints[size_t(b)]));
}

}  // namespace

void TNakladFormBars::build(TNakladForm& f) {
    createActions(f);
    createToolbar(f);
    createSalePopup(f);
}

// When the main window already has an action of this name it is returned as it is: caption, hint
// and work are ignored and no handler is connected, because the main window's own handler runs it.
QAction* TNakladFormBars::ensureAction(TNakladForm& f, const QString& name, const QString& caption,
                                       const QString& hint, std::function<void()> work) {
    // The main window's action runs the module's handler; the window only shows it.
    if (f.mainWindow_)
        if (auto* a = f.mainWindow_->findChild<QAction*>(name)) return a;
    auto* a = new QAction(caption, &f);
    a->setObjectName(name);
    // An empty hint falls back to the caption for the tooltip, while the status tip stays empty.
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint);
    // A null work gives an action that does nothing when triggered; this is the case for
    // JournalAction when there is no main window.
    if (work) QObject::connect(a, &QAction::triggered, &f, [work] { ui::guarded([&] { work(); }); });
    f.addAction(a);
    return a;
}

void TNakladFormBars::createActions(TNakladForm& f) {
    // One creating action per waybill kind, from kReceipt through kSupplierReturn inclusive, so
    // the kind ids in that range must be contiguous and each must have KindInfo. The window is
    // shown only when CreateNaklad reports success.
    for (int idk = kReceipt; idk <= kSupplierReturn; ++idk) {
        const NakladKindInfo* k = KindInfo(idk);
        ensureAction(f, k->action, k->caption, QString(), [&f, idk] {
            if (TNakladForm::CreateNaklad(f.data_, idk)) f.ShowWindow();
        });
    }
    ensureAction(f, QStringLiteral("JournalAction"), QStringLiteral("Журнал"),
                 QStringLiteral("Журнал всех накладных"), nullptr);
    ensureAction(f, QStringLiteral("DeleteNaklad"), QStringLiteral("Удалить"),
                 QStringLiteral("Удалить накладную"), [&f] { f.DeleteNaklad(); });
    // The clear action has no caption; its hint is non-empty, so it is also the tooltip.
    ensureAction(f, QStringLiteral("actNklClear"), QString(),
                 QStringLiteral("Удалить все записи из накладной"), [&f] { f.ClearNaklad(); });
    ensureAction(f, QStringLiteral("RepNaklad"), QStringLiteral("Накладная"),
                 QStringLiteral("Внутренняя накладная для сотрудников"), [&f] { f.PrintInternal(); });
    ensureAction(f, QStringLiteral("actNklWithRkvzt"), QStringLiteral("Накладная с реквизитами"), QString(),
                 [&f] { f.PrintWithRequisites(0); });
    ensureAction(f, QStringLiteral("NakladCennic"), QStringLiteral("Ценники"),
                 QStringLiteral("Печать ценников"),
                 [] { TNakladForm::NotAvailableYet(QStringLiteral("Ценники")); });
    ensureAction(f, QStringLiteral("PreviewTovarChek"), QStringLiteral("Товарный чек"), QString(),
                 [&f] { f.PrintSalesReceipt(0); });
    ensureAction(f, QStringLiteral("PreviewCustomNakladna"), QStringLiteral("Накладная"), QString(),
                 [&f] { f.PrintWaybill(0); });
    // The sale's fixed discounts; "Всего на сумму" is not here because it needs an amount and goes
    // through the total box instead.
    const struct {
        const char* name;
        const char* caption;
        PriceChange mode;
    } discounts[] = {
        {"Discont3", "Скидка 3%", PriceChange::Percent3},
        {"Discont5", "Скидка 5%", PriceChange::Percent5},
        {"Discont10", "Скидка 10%", PriceChange::Percent10},
        {"Discont0", "По себестоимости", PriceChange::AtCost},
    };
    for (const auto& d : discounts) {
        // The mode is copied into a local so the lambda captures it by value; capturing d would
        // leave a reference into this array, which ends with createActions.
        const PriceChange mode = d.mode;
        ensureAction(f, QString::fromLatin1(d.name), QString::fromUtf8(d.caption), QString(),
                     [&f, mode] { f.ChangeLinePrices(mode); });
    }
}

void TNakladFormBars::createToolbar(TNakladForm& f) {
    QToolBar* bar = f.toolbar_ = new QToolBar(QStringLiteral("Накладная"), &f);
    bar->setObjectName(QStringLiteral("tbNaklad"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const char* name : {"Prihod", "Sale", "Return", "Rollgoods", "Brak", "Inventory", "actVzvrtPostav"})
        bar->addAction(f.action(QString::fromLatin1(name)));
    bar->addSeparator();
    bar->addAction(f.action(QStringLiteral("JournalAction")));
    bar->addAction(f.action(QStringLiteral("DeleteNaklad")));
    bar->addSeparator();

    // The "Документы" drop-down holds the internal waybill and the per-firm "Накладная с
    // реквизитами" sub-menu, which is kept in requisitesMenu_ for outside access.
    auto* documents = new QMenu(QStringLiteral("Документы"), &f);
    documents->setObjectName(QStringLiteral("sbmDocuments"));
    documents->addAction(f.action(QStringLiteral("RepNaklad")));
    QMenu* requisites = documents->addMenu(QStringLiteral("Накладная с реквизитами"));
    requisites->setObjectName(QStringLiteral("sbmNklWithRkvzt"));
    f.requisitesMenu_ = requisites;
    firmMenu(f, requisites, QStringLiteral("actNklWithRkvzt"),
             [&f](qint64 idr) { f.PrintWithRequisites(idr); });
    auto* docButton = new ui::MenuButton(QStringLiteral("Документы"), documents, bar);
    docButton->setObjectName(QStringLiteral("btnDocuments"));
    bar->addWidget(docButton);
    bar->addAction(f.action(QStringLiteral("NakladCennic")));
    bar->addSeparator();

    // The upper navigator moves through the waybill list (NakladDataSrc), which moves the whole
    // window to another waybill; it shows only the four movement buttons.
    f.navigator_ = new ui::DBNavigator(bar);
    f.navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    f.navigator_->setVisibleButtons(
        {ui::DBNavigator::First, ui::DBNavigator::Prior, ui::DBNavigator::Next, ui::DBNavigator::Last});
    setHints(f.navigator_, {"Первая запись", "Предыдущая запись <Page Up>", "Следующая запись <Page Down>",
                            "Последняя запись"});
    f.navigator_->setDataSource(&f.data_.NakladDataSrc);
    bar->addWidget(f.navigator_);
    f.addToolBar(Qt::TopToolBarArea, bar);
}

QWidget* TNakladFormBars::createBottomPanel(TNakladForm& f, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlBottom"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 2, 0, 0);

    // The clear button only triggers actNklClear, and the action's changed signal copies its
    // enabled state onto the button, so disabling the action also disables the button.
    auto* clear = new QToolButton(panel);
    clear->setObjectName(QStringLiteral("btnClear"));
    clear->setIcon(f.style()->standardIcon(QStyle::SP_DialogDiscardButton));
    clear->setToolTip(QStringLiteral("Удалить все записи из  накладной"));
    clear->setAutoRaise(true);
    QAction* clearAction = f.action(QStringLiteral("actNklClear"));
    QObject::connect(clear, &QToolButton::clicked, clearAction, &QAction::trigger);
    QObject::connect(clearAction, &QAction::changed, clear,
                     [clear, clearAction] { clear->setEnabled(clearAction->isEnabled()); });
    row->addWidget(clear);

    f.linesNavigator_ = new ui::DBNavigator(panel);
    f.linesNavigator_->setObjectName(QStringLiteral("DBNavigator2"));
    setHints(f.linesNavigator_,
             {"Первая строка  <Ctrl+Home>", "Предыдущая строка  <Up> ", "Следующая строка  <Down>",
              "Последняя строка  <Ctrl+End>", "Вставить строку  <Ins>", "Удалить строку  <Ctrl+Del>",
              "Редактировать поле <F2>", nullptr, "Отменить  <Esc>"});
    // The lower navigator works on the lines (JournalDataSrc), not on the waybill list.
    f.linesNavigator_->setDataSource(&f.data_.JournalDataSrc);
    // Deleting a line asks first, as Ctrl+Del in the grid does.
    QToolButton* del = f.linesNavigator_->button(ui::DBNavigator::Delete);
    // The navigator's own handler for Delete is disconnected first; otherwise the line would be
    // deleted before or regardless of the confirmation below.
    QObject::disconnect(del, &QToolButton::clicked, f.linesNavigator_, nullptr);
    QObject::connect(del, &QToolButton::clicked, &f, [&f] {
        if (ui::confirm(QStringLiteral("Удалить запись?"))) f.linesNavigator_->press(ui::DBNavigator::Delete);
    });
    row->addWidget(f.linesNavigator_);
    // The till boxes go between the lines navigator and the stretch, so they stay left of the
    // posting button.
    createKassentaBoxes(f, panel);
    row->addStretch(1);

    f.btnDone_ = new QPushButton(QStringLiteral("Проводка"), panel);
    f.btnDone_->setObjectName(QStringLiteral("DoneBtn"));
    f.btnDone_->setToolTip(QStringLiteral("Провести накладную: изменить остатки товаров"));
    QFont bold = f.btnDone_->font();
    bold.setBold(true);
    f.btnDone_->setFont(bold);
    f.btnDone_->setMinimumWidth(120);
    f.btnDone_->setAutoDefault(false);
    // The button only calls DoneBtnClick, which does the posting and any checks.
    QObject::connect(f.btnDone_, &QPushButton::clicked, &f, &TNakladForm::DoneBtnClick);
    row->addWidget(f.btnDone_);
    return panel;
}

// Without the company's Kassenta registry key nothing is created, and chkColouring_,
// chkAutoRefresh_ and autoRefreshTimer_ stay null, so any code using them has to allow for that.
void TNakladFormBars::createKassentaBoxes(TNakladForm& f, QWidget* panel) {
    // Only where the company's till program is installed.
    if (!RegCompanyKeyExists(QStringLiteral("Kassenta"))) return;
    // Assumes the panel's layout is the QHBoxLayout made in createBottomPanel.
    auto* row = static_cast<QHBoxLayout*>(panel->layout());
    f.chkColouring_ = new QCheckBox(QStringLiteral("раскрашивать строки "), panel);
    f.chkColouring_->setObjectName(QStringLiteral("chkColouring"));
    f.chkColouring_->setFixedWidth(200);
    f.chkAutoRefresh_ = new QCheckBox(QStringLiteral("автоматически обновлять "), panel);
    f.chkAutoRefresh_->setObjectName(QStringLiteral("chkAutoRefresh"));
    f.chkAutoRefresh_->setFixedWidth(200);
    row->addSpacing(16);
    row->addWidget(f.chkColouring_);
    row->addSpacing(70);
    row->addWidget(f.chkAutoRefresh_);

    f.autoRefreshTimer_ = new QTimer(&f);
    f.autoRefreshTimer_->setObjectName(QStringLiteral("AutoRefreshTimer"));
    // Every 5000 ms while "автоматически обновлять" is ticked; the timer runs only between ticking
    // and unticking the box.
    f.autoRefreshTimer_->setInterval(5000);
    QObject::connect(f.autoRefreshTimer_, &QTimer::timeout, &f, &TNakladForm::AutoRefreshTick);
    // f.grid_ is the receiver here, so the grid must already exist when the bottom panel is built.
    QObject::connect(f.chkColouring_, &QCheckBox::toggled, f.grid_, &TNakladLinesGrid::setColouring);
    QObject::connect(f.chkAutoRefresh_, &QCheckBox::toggled, &f, [&f](bool on) {
        if (on)
            f.autoRefreshTimer_->start();
        else
            f.autoRefreshTimer_->stop();
    });
}

void TNakladFormBars::firmMenu(TNakladForm& f, QMenu* menu, const QString& actionName,
                               std::function<void(qint64)> print) {
    // Filled when it opens: one item per own firm, named "A" and the firm's idr, captioned with its
    // short name and carrying the idr; an item already there is not added again.
    QObject::connect(menu, &QMenu::aboutToShow, &f, [&f, menu, actionName, print] {
        // With no connection the menu is left as it is, empty on a first opening.
        const sql::ConnectionPtr conn = f.data_.MakConn();
        if (!conn) return;
        ui::guarded([&] {
            const sql::ResultSet rs =
                conn->select(QStringLiteral("select nik,idr from Rekvizit where special=1"));
            // The query runs on every opening; firms already in the menu are skipped and none are
            // removed, so the menu only grows during the session.
            for (int i = 0; i < rs.size(); ++i) {
                const qint64 idr = rs.value(i, QStringLiteral("idr")).toLongLong();
                // The item's object name keys the duplicate check, e.g. idr 12 gives "A12".
                const QString name = QStringLiteral("A") + QString::number(idr);
                if (menu->findChild<QAction*>(name, Qt::FindDirectChildrenOnly)) continue;
                auto* item = new QAction(rs.value(i, QStringLiteral("nik")).toString(), menu);
                item->setObjectName(name);
                item->setData(idr);
                // Records which print action (for example PreviewTovarChek) the item belongs to,
                // alongside the idr in its data.
                item->setProperty("action", actionName);
                QObject::connect(item, &QAction::triggered, &f,
                                 [print, idr] { ui::guarded([&] { print(idr); }); });
                menu->addAction(item);
            }
        });
    });
}

void TNakladFormBars::createSalePopup(TNakladForm& f) {
    // The sale pop-up: four discount actions, then a "Всего на сумму" amount box, then the
    // per-firm sales receipt and waybill sub-menus.
    QMenu* m = f.salePopup_ = new QMenu(&f);
    m->setObjectName(QStringLiteral("pmSale"));
    for (const char* name : {"Discont3", "Discont5", "Discont10", "Discont0"})
        m->addAction(f.action(QString::fromLatin1(name)));

    auto* box = new QWidget(m);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(24, 2, 6, 2);
    row->addWidget(new QLabel(QStringLiteral("Всего на сумму"), box));
    f.edTotal_ = new QLineEdit(box);
    f.edTotal_->setObjectName(QStringLiteral("edTotal"));
    f.edTotal_->setMaximumWidth(110);
    row->addWidget(f.edTotal_);
    // A QWidgetAction is needed to put a line edit inside the menu.
    auto* total = new QWidgetAction(m);
    total->setObjectName(QStringLiteral("tbxtmTotal"));
    total->setDefaultWidget(box);
    m->addAction(total);
    QObject::connect(f.edTotal_, &QLineEdit::returnPressed, &f, [&f, m] {
        // The menu is closed before TotalEntered runs, so any message it shows is not left under
        // an open pop-up.
        m->close();
        f.TotalEntered();
    });
    m->addSeparator();
    QMenu* receipt = m->addMenu(QStringLiteral("Товарный чек"));
    receipt->setObjectName(QStringLiteral("sbmTovarChek"));
    firmMenu(f, receipt, QStringLiteral("PreviewTovarChek"), [&f](qint64 idr) { f.PrintSalesReceipt(idr); });
    QMenu* waybill = m->addMenu(QStringLiteral("Накладная"));
    waybill->setObjectName(QStringLiteral("sbmCustomNakladna"));
    firmMenu(f, waybill, QStringLiteral("PreviewCustomNakladna"), [&f](qint64 idr) { f.PrintWaybill(idr); });
}

}  // namespace waybills
