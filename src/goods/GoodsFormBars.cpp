/*
 * Builds the catalogue window's menus, toolbars and record navigator out of actions the window
 * looks up by name, and keeps the parts of its layout that survive between runs. Menus and
 * toolbars take only what TGoodsForm::action returns, so build must run after the window's actions
 * exist. createMenus must run before createToolbars, which puts the price sub-menus, the context
 * group and the rounding action into the "Наценка" button. restoreLayout and saveLayout read and
 * write WindowLayout keys on the window and use its splitter, tree and grid, so those must already
 * be created.
 */
#include "goods/GoodsFormBars.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <iterator>

#include "goods/GoodsForm.h"
#include "goods/GoodsGrid.h"
#include "goods/GoodsViewMode.h"
#include "goods/TypesTree.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/MenuButton.h"
#include "shared/windows/WindowLayout.h"

namespace goods {

// Menus come first: createToolbars reads sbmRetailFromPrice_, sbmRetailFromPurchase_,
// sbmPurchase_, contextGroup_ and tbxtmDoRound_, which are still null until createMenus sets them.
void TGoodsFormBars::build(TGoodsForm& form) {
    createMenus(form);
    createToolbars(form);
}

void TGoodsFormBars::createMenus(TGoodsForm& f) {
    // Builds a named menu from action names in the given order. "-" becomes a separator, and a
    // name the window has no action for is skipped, so the menu can come out empty (see
    // sbmZakazList below).
    auto menuOf = [&f](const QString& name, const QString& title, const QStringList& actions) {
        auto* m = new QMenu(title, &f);
        m->setObjectName(name);
        for (const QString& a : actions) {
            if (a == QLatin1String("-"))
                m->addSeparator();
            else if (QAction* act = f.action(a))
                m->addAction(act);
        }
        return m;
    };
    f.typesPopup_ = menuOf(QStringLiteral("TypesPopupActionBar"), {},
                           {QStringLiteral("AddType"), QStringLiteral("AddSubType"),
                            QStringLiteral("EditType"), QStringLiteral("DelType")});
    // The price actions are the main window's; menus show them under captions of their own.
    auto item = [&f](QMenu* m, const QString& name, const QString& caption) {
        // A name the window cannot resolve adds no item, so a price menu holds only the
        // percentages the main window actually offers.
        QAction* source = f.action(name);
        if (!source) return;
        // Each menu gets its own QAction so it can carry its own caption; the source action keeps
        // its caption for the main window.
        auto* a = m->addAction(caption);
        a->setObjectName(name + QStringLiteral("Item"));
        a->setEnabled(source->isEnabled());
        // The item only forwards its trigger to the source, so the grid's pop-ups and the
        // toolbar's sub-menus all run the one handler of the main window's action.
        QObject::connect(a, &QAction::triggered, source, &QAction::trigger);
        // The item is enabled from the source at creation and again on every change of the source,
        // so it never offers a price action the main window has disabled.
        QObject::connect(source, &QAction::changed, a, [a, source] { a->setEnabled(source->isEnabled()); });
    };
    // Retail steps serve prices up and down (actEdtPrcPlus/Min) and purchase prices down
    // (actEdtZakMinus). The markups over purchase run from 100 down to 20 (actPrcnt). Purchase
    // raises go up to 40 (actEdtZakPlus).
    const int retail[] = {5, 10, 15, 20, 25};
    const int markups[] = {100, 70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20};
    const int purchaseUp[] = {5, 10, 15, 20, 25, 30, 35, 40};
    // Chooses the items by the menu's object name, so the name must be set before the call. Any
    // name other than the four retail ones falls to the purchase branch. popup selects full
    // captions for the grid's pop-ups and short ones for the toolbar's sub-menus.
    auto fill = [&](QMenu* m, bool popup) {
        const QString kind = m->objectName();
        if (kind == QLatin1String("pmnEdtPrc") || kind == QLatin1String("sbmRetailFromPrice")) {
            // The sign fills %1 and the percentage fills %2: for p = 10 upward, a pop-up shows
            // "цена = цена + 10%" and a sub-menu shows "+10%".
            const QString cap = popup ? QStringLiteral("цена = цена %1 %2%") : QStringLiteral("%1%2%");
            for (int p : retail)
                item(m, QStringLiteral("actEdtPrcPlus%1").arg(p), cap.arg(QStringLiteral("+")).arg(p));
            m->addSeparator();
            for (int p : retail)
                item(m, QStringLiteral("actEdtPrcMin%1").arg(p), cap.arg(QStringLiteral("-")).arg(p));
        } else if (kind == QLatin1String("pmnPrcnt") || kind == QLatin1String("sbmRetailFromPurchase")) {
            // For p = 70 this gives "цена = закупка + 70%" or "+70%", triggering actPrcnt70.
            const QString cap = popup ? QStringLiteral("цена = закупка + %1%") : QStringLiteral("+%1%");
            for (int p : markups) item(m, QStringLiteral("actPrcnt%1").arg(p), cap.arg(p));
        } else {
            // Raises use purchaseUp (5 to 40), while reductions reuse the retail steps (5 to 25).
            // So a pop-up shows "закупка = закупка + 40%" but stops at "- 25%".
            const QString cap = popup ? QStringLiteral("закупка = закупка %1 %2%") : QStringLiteral("%1%2%");
            for (int p : purchaseUp)
                item(m, QStringLiteral("actEdtZakPlus%1").arg(p), cap.arg(QStringLiteral("+")).arg(p));
            m->addSeparator();
            for (int p : retail)
                item(m, QStringLiteral("actEdtZakMinus%1").arg(p), cap.arg(QStringLiteral("-")).arg(p));
        }
    };
    // Sets the object name before fill, because fill reads it to pick the items.
    auto priceMenu = [&](const QString& name, const QString& title, bool popup) {
        auto* m = new QMenu(title, &f);
        m->setObjectName(name);
        fill(m, popup);
        return m;
    };
    // Three full-caption pop-ups for the grid and three short-caption sub-menus for "Наценка".
    // Each pair shares one action set: pmnEdtPrc with sbmRetailFromPrice, pmnPrcnt with
    // sbmRetailFromPurchase, and pmnEdtZak with sbmPurchase.
    f.pmnEdtPrc_ = priceMenu(QStringLiteral("pmnEdtPrc"), QStringLiteral("цена от цены"), true);
    f.pmnPrcnt_ = priceMenu(QStringLiteral("pmnPrcnt"), QStringLiteral("цена от закупки"), true);
    f.pmnEdtZak_ = priceMenu(QStringLiteral("pmnEdtZak"), QStringLiteral("изменить закупку"), true);
    f.sbmRetailFromPrice_ = priceMenu(QStringLiteral("sbmRetailFromPrice"), QStringLiteral("от цены"), false);
    f.sbmRetailFromPurchase_ =
        priceMenu(QStringLiteral("sbmRetailFromPurchase"), QStringLiteral("от закупки"), false);
    f.sbmPurchase_ = priceMenu(QStringLiteral("sbmPurchase"), QStringLiteral("Закупка"), false);
    f.zakazPopup_ = menuOf(
        QStringLiteral("ZakazPopup"), {},
        {QStringLiteral("ZakazInclude"), QStringLiteral("ZakazExclude"), QStringLiteral("ZakazFilter")});
    QMenu* list = menuOf(QStringLiteral("sbmZakazList"), QStringLiteral("Список"),
                         {QStringLiteral("ZakazReport"), QStringLiteral("ZakazRepExcel")});
    // The list sub-menu is attached only when the window has at least one of its report actions,
    // so the order pop-up never shows an empty "Список".
    if (!list->isEmpty()) f.zakazPopup_->addMenu(list);

    // The group makes tm1..tm3 exclusive. Their titles match the three price pop-ups, and they
    // hold the "Контекстное меню" choice that restoreLayout and saveLayout keep.
    f.contextGroup_ = new QActionGroup(&f);
    const QString titles[3] = {QStringLiteral("цена от цены"), QStringLiteral("цена от закупки"),
                               QStringLiteral("изменить закупку")};
    for (int i = 0; i < 3; ++i) {
        f.tm_[i] = new QAction(titles[i], f.contextGroup_);
        f.tm_[i]->setObjectName(QStringLiteral("tm%1").arg(i + 1));
        f.tm_[i]->setCheckable(true);
    }
    // tm1 is the default. If no stored choice is true, restoreLayout leaves it checked.
    f.tm_[0]->setChecked(true);
    f.tbxtmDoRound_ = new QAction(QStringLiteral("Округлять"), &f);
    f.tbxtmDoRound_->setObjectName(QStringLiteral("tbxtmDoRound"));
    f.tbxtmDoRound_->setCheckable(true);
    // "Округлять" starts checked; restoreLayout then applies the stored value, which also defaults
    // to true.
    f.tbxtmDoRound_->setChecked(true);
}

void TGoodsFormBars::createToolbars(TGoodsForm& f) {
    f.tbxtlbrTypes_ = new QToolBar(QStringLiteral("Разделы"), &f);
    f.tbxtlbrTypes_->setObjectName(QStringLiteral("tbxtlbrTypes"));
    f.tbxtlbrTypes_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* n : {"AddType", "AddSubType", "EditType", "DelType"})
        f.tbxtlbrTypes_->addAction(f.action(QString::fromLatin1(n)));
    // actGdsDragToNkld is optional: the separator and the action appear only when the window has
    // it.
    if (QAction* a = f.action(QStringLiteral("actGdsDragToNkld"))) {
        f.tbxtlbrTypes_->addSeparator();
        f.tbxtlbrTypes_->addAction(a);
    }
    f.addToolBar(Qt::LeftToolBarArea, f.tbxtlbrTypes_);

    f.tbxtlbrGoods_ = new QToolBar(QStringLiteral("Товары"), &f);
    f.tbxtlbrGoods_->setObjectName(QStringLiteral("tbxtlbrGoods"));
    f.tbxtlbrGoods_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    f.tbxtlbrGoods_->addAction(f.action(QStringLiteral("Zakaz")));
    // Returns the menu even when it is empty, but puts a MenuButton on the bar only for a
    // non-empty menu. This is why "Наценка" needs a button of its own below.
    auto addSubmenu = [&f](QToolBar* bar, const QString& name, const QString& title,
                           const QStringList& acts) {
        auto* m = new QMenu(title, &f);
        m->setObjectName(name);
        for (const QString& a : acts)
            if (QAction* act = f.action(a)) m->addAction(act);
        if (m->isEmpty()) return m;
        auto* b = new ui::MenuButton(title, m, bar);
        b->setObjectName(name + QStringLiteral("Button"));
        bar->addWidget(b);
        return m;
    };
    addSubmenu(f.tbxtlbrGoods_, QStringLiteral("tbxsbmDocs"), QStringLiteral("Документы"),
               {QStringLiteral("PriceListAction"), QStringLiteral("PereuchetListOpen"),
                QStringLiteral("actPereuchetSelected"), QStringLiteral("actOpenGoodsRep")});
    addSubmenu(f.tbxtlbrGoods_, QStringLiteral("tbxsbmCennic"), QStringLiteral("Ценники"),
               {QStringLiteral("PreviewCennic"), QStringLiteral("EditCennic")});
    // No names are passed, so the menu comes back empty and without a button; its items are added
    // here and the button is made afterwards.
    QMenu* ncnk = addSubmenu(f.tbxtlbrGoods_, QStringLiteral("tbxsbmNcnk"), QStringLiteral("Наценка"), {});
    auto* cntx = ncnk->addMenu(QStringLiteral("Контекстное меню"));
    cntx->setObjectName(QStringLiteral("sbmnCntx"));
    // The group's own three actions go in, so a choice made here is the same tm_ state that the
    // layout code saves.
    cntx->addActions(f.contextGroup_->actions());
    ncnk->addAction(f.tbxtmDoRound_);
    ncnk->addSeparator();
    auto* retail = ncnk->addMenu(QStringLiteral("Розница"));
    retail->setObjectName(QStringLiteral("sbmRetail"));
    // The sub-menus made in createMenus are reused here, so "Розница" and "Закупка" show the same
    // items as those objects.
    retail->addMenu(f.sbmRetailFromPrice_);
    retail->addMenu(f.sbmRetailFromPurchase_);
    ncnk->addMenu(f.sbmPurchase_);
    auto* b = new ui::MenuButton(QStringLiteral("Наценка"), ncnk, f.tbxtlbrGoods_);
    b->setObjectName(QStringLiteral("tbxsbmNcnkButton"));
    f.tbxtlbrGoods_->addWidget(b);
    f.addToolBar(Qt::TopToolBarArea, f.tbxtlbrGoods_);

    f.tbxtlbrZakaz_ = new QToolBar(QStringLiteral("Заказ"), &f);
    f.tbxtlbrZakaz_->setObjectName(QStringLiteral("tbxtlbrZakaz"));
    f.tbxtlbrZakaz_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    f.tbxtlbrZakaz_->addWidget(new QLabel(QStringLiteral("   Заказ на   "), f.tbxtlbrZakaz_));
    // ZakazWeek1..4 become exclusive checkable actions. Missing ones are skipped, so the group may
    // hold fewer than four.
    auto* weeks = new QActionGroup(&f);
    for (int w = 1; w <= 4; ++w)
        if (QAction* a = f.action(QStringLiteral("ZakazWeek%1").arg(w))) {
            a->setCheckable(true);
            weeks->addAction(a);
            f.tbxtlbrZakaz_->addAction(a);
        }
    for (const char* n : {"ZakazFilter", "ZakazInclude", "ZakazExclude"})
        if (QAction* a = f.action(QString::fromLatin1(n))) f.tbxtlbrZakaz_->addAction(a);
    addSubmenu(f.tbxtlbrZakaz_, QStringLiteral("tbxsbmZakazList"), QStringLiteral("Список"),
               {QStringLiteral("ZakazReport"), QStringLiteral("ZakazRepExcel")});
    // On a line of its own: beside the catalogue's buttons its last items would not fit.
    f.addToolBarBreak(Qt::TopToolBarArea);
    f.addToolBar(Qt::TopToolBarArea, f.tbxtlbrZakaz_);
    // Hidden until restoreLayout shows it for an order view mode.
    f.tbxtlbrZakaz_->hide();
}

// parent must already have a QHBoxLayout, because the refresh button is appended to it through a
// static_cast. The navigator itself is only parented here and placed by the caller.
void TGoodsFormBars::createNavigator(TGoodsForm& f, QWidget* parent) {
    f.DBNavigator1_ = new ui::DBNavigator(parent);
    f.DBNavigator1_->setObjectName(QStringLiteral("DBNavigator1"));
    // The loop casts indexes 0 to 8 to DBNavigator::Button, so this array must follow that enum's
    // order.
    const char* hints[] = {
        "Первая строка  <Ctrl+Home>",   "Предыдущая строка  <Up> ",   "Следующая строка  <Down>",
        "Последняя строка  <Ctrl+End>", "Вставить строку  <Ins>",     "Удалить строку  <Ctrl+Del>",
        "Редактировать поле <F2>",      "Подтвердить редактирование", "Отменить  <Esc>"};
    // The hints of the buttons from "first" to "cancel", in the navigator's order.
    for (int b = 0; b < int(std::size(hints)); ++b)
        f.DBNavigator1_->button(ui::DBNavigator::Button(b))->setToolTip(QString::fromUtf8(hints[b]));
    auto* refresh = new QToolButton(parent);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    refresh->setIcon(f.style()->standardIcon(QStyle::SP_BrowserReload));
    refresh->setToolTip(QStringLiteral("Обновить данные"));
    refresh->setAutoRaise(true);
    // Refresh reopens the goods list through the window, the same path as the $0400 message.
    QObject::connect(refresh, &QToolButton::clicked, &f, &TGoodsForm::ReopenGoods);
    static_cast<QHBoxLayout*>(parent->layout())->addWidget(refresh);
}

// Only a stored true is applied. Because the group is exclusive, checking tm2 unchecks tm1, and
// when several are stored true the last one in tm_ order wins.
void TGoodsFormBars::restoreLayout(TGoodsForm& f) {
    const QString prefix = QStringLiteral("tbxdckTop.tbxtlbrGoods.tbxsbmNcnk.");
    for (int i = 0; i < 3; ++i)
        if (windows::WindowLayout::readBool(
                &f, prefix + QStringLiteral("sbmnCntx.tm%1.<P>.Checked").arg(i + 1), i == 0))
            f.tm_[i]->setChecked(true);
    f.tbxtmDoRound_->setChecked(
        windows::WindowLayout::readBool(&f, prefix + QStringLiteral("tbxtmDoRound.<P>.Checked"), true));
    const int treeWidth = windows::WindowLayout::readInt(&f, QStringLiteral("TypesTree.<P>.Width"), 220);
    // For a 900-pixel window and a stored width of 220, the sizes are {220, 680}. A stored width
    // of 80 gives {120, 820}, because the tree is raised to 120 while the right part still gets
    // the width minus 80.
    f.splitter_->setSizes({std::max(120, treeWidth), std::max(400, f.width() - treeWidth)});
    const QString state = windows::WindowLayout::readString(&f, QStringLiteral("Toolbars.<P>.State"));
    // This is Qt's own toolbar state kept as Base64 text. An empty value leaves the placement made
    // in createToolbars.
    if (!state.isEmpty()) f.restoreState(QByteArray::fromBase64(state.toLatin1()));
    // Comes after restoreState, which also restores toolbar visibility; the order toolbar must
    // follow the current view mode instead.
    f.tbxtlbrZakaz_->setVisible(goods::isOrderView(currentViewMode()));
    f.grid_->restoreLayout(&f);
}

void TGoodsFormBars::saveLayout(TGoodsForm& f) {
    // The window's own geometry goes through WindowLayout::save first; the keys below add the
    // toolbar choices, tree width and grid columns.
    windows::WindowLayout::save(&f);
    const QString prefix = QStringLiteral("tbxdckTop.tbxtlbrGoods.tbxsbmNcnk.");
    for (int i = 0; i < 3; ++i)
        windows::WindowLayout::writeBool(&f, prefix + QStringLiteral("sbmnCntx.tm%1.<P>.Checked").arg(i + 1),
                                         f.tm_[i]->isChecked());
    windows::WindowLayout::writeBool(&f, prefix + QStringLiteral("tbxtmDoRound.<P>.Checked"),
                                     f.tbxtmDoRound_->isChecked());
    // Stores the tree widget's current width, which restoreLayout gives back to the splitter under
    // the same key.
    windows::WindowLayout::writeInt(&f, QStringLiteral("TypesTree.<P>.Width"), f.tree_->width());
    windows::WindowLayout::writeString(&f, QStringLiteral("Toolbars.<P>.State"),
                                       QString::fromLatin1(f.saveState().toBase64()));
    f.grid_->saveLayout(&f);
}

}  // namespace goods
