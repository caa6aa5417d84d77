/*
 * Checks the main action table and everything built on it. Every action has a unique name, a known
 * category, a caption or a hint, and a shortcut no other action uses. Names in menus, on the
 * toolbar, in the watched list and in module registrations all refer to existing actions. The main
 * window's menu bar and toolbar follow the tables in order. Help contexts map to shipped pages,
 * and a hint text splits at its first bar.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

#include "AppTestSupport.h"
#include "app/ActionIcons.h"
#include "app/ActionManager.h"
#include "app/ActionTable.h"
#include "app/HelpIndex.h"
#include "app/MainForm.h"
#include "app/WireModules.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "shared/shell/ActionRegistry.h"

using app::TActionManager;

namespace {

// Collects the names of all table entries so the tests below can check membership in one lookup.
QSet<QString> actionNames() {
    QSet<QString> names;
    for (const app::TActionDef& def : app::MainActionTable()) names.insert(def.name);
    return names;
}

// Turns a built menu or toolbar into names, with each separator as kSeparator, so it compares
// directly with a table's item list.
QStringList itemNames(const QList<QAction*>& actions) {
    QStringList names;
    for (QAction* a : actions) names << (a->isSeparator() ? app::kSeparator : a->objectName());
    return names;
}

}  // namespace

TEST(MainActions, EveryActionHasAUniqueNameAndACaptionOrAHint) {
    TActionManager am;
    // The manager makes exactly one QAction per table entry, so a lost or doubled entry fails here
    // before the per-action checks run.
    ASSERT_EQ(am.actions().size(), qsizetype(app::MainActionTable().size()));
    QSet<QString> seen;
    for (QAction* a : am.actions()) {
        const QString name = a->objectName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(seen.contains(name)) << "a second action of the same name";
        seen.insert(name);
        // Lookup by name must return this same object; with a duplicate name it would return only
        // one of the two.
        EXPECT_EQ(am.action(name), a);
        // The one action without a caption is a picture button of the waybill window: its hint says
        // what it does.
        if (a->text().isEmpty()) {
            EXPECT_FALSE(a->toolTip().isEmpty()) << "neither caption nor hint";
            EXPECT_FALSE(a->statusTip().isEmpty()) << "nothing for the status bar";
        }
    }
}

// The hints are spelled right (found by the actions' names), and no caption or hint anywhere keeps
// one of the misspellings the texts once had.
TEST(MainActions, HintsAreSpelledRight) {
    TActionManager am;
    const struct {
        const char* action;
        const char* hint;
    } hints[] = {
        {"Return", "Возврат в магазин ранее проданного товара"},
        {"Brak", "Новая накладная \"Списание бракованного товара\""},
        {"RepNaklad", "Внутренняя накладная для сотрудников"},
        {"ZakazFilter", "Показать только заказанные товары"},
    };
    // Each hint is found through its action's name, so a renamed action fails the ASSERT instead
    // of silently skipping the check.
    for (const auto& h : hints) {
        QAction* a = am.action(QString::fromLatin1(h.action));
        ASSERT_NE(a, nullptr) << h.action;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(h.hint)) << h.action;
    }
    // Scans every caption and status tip, not just the four above, for the known misspellings.
    for (QAction* a : am.actions())
        for (const char* wrong : {"проданого", "бракованого", "Внутрення ", "заказаные", "не указывть"})
            EXPECT_FALSE(a->text().contains(QString::fromUtf8(wrong)) ||
                         a->statusTip().contains(QString::fromUtf8(wrong)))
                << a->objectName().toStdString() << ": " << wrong;
}

TEST(MainActions, EveryActionBelongsToAKnownCategory) {
    // The enabling rule goes by category: an action of a misspelt category would stay enabled
    // without a database.
    namespace c = app::category;
    const QSet<QString> categories{c::Directories,    c::GoodsGroups, c::GoodsDocuments,     c::Waybills,
                                   c::Service,        c::Requisites,  c::Discounts,          c::Order,
                                   c::Statistics,     c::NonCash,     c::MarkupFromPurchase, c::ChangeRetail,
                                   c::ChangePurchase, c::Help};
    for (const app::TActionDef& def : app::MainActionTable())
        EXPECT_TRUE(categories.contains(def.category)) << def.name.toStdString();
}

TEST(MainActions, NoTwoActionsShareAShortcut) {
    QHash<QKeySequence, QString> owner;
    for (const app::TActionDef& def : app::MainActionTable()) {
        // Actions without a shortcut are skipped, since they all share the empty sequence.
        if (def.shortcut.isEmpty()) continue;
        EXPECT_FALSE(owner.contains(def.shortcut))
            << def.shortcut.toString().toStdString() << ": " << owner.value(def.shortcut).toStdString()
            << " and " << def.name.toStdString();
        owner.insert(def.shortcut, def.name);
    }
}

TEST(MainActions, MenusToolbarAndRecentActionsNameExistingActions) {
    const QSet<QString> names = actionNames();
    for (const app::TMenuDef& menu : app::MainMenuTable()) {
        // An item may appear in two different menus but only once within the same menu, so the
        // duplicate set is rebuilt for each menu.
        QSet<QString> inMenu;
        for (const QString& item : menu.items) {
            if (item == app::kSeparator) continue;
            EXPECT_TRUE(names.contains(item)) << menu.objectName.toStdString() << ": " << item.toStdString();
            EXPECT_FALSE(inMenu.contains(item))
                << menu.objectName.toStdString() << " twice: " << item.toStdString();
            inMenu.insert(item);
        }
    }
    for (const QString& item : app::MainToolbarTable()) {
        if (item == app::kSeparator) continue;
        EXPECT_TRUE(names.contains(item)) << "toolbar: " << item.toStdString();
        // Every toolbar button also needs a picture, because a toolbar entry shows only its icon.
        EXPECT_TRUE(app::HasActionIcon(item)) << "toolbar button without a picture: " << item.toStdString();
    }
    for (const QString& item : app::WatchedActionNames())
        EXPECT_TRUE(names.contains(item)) << "recent actions: " << item.toStdString();
}

TEST(MainActions, MainWindowBuildsItsMenusAndToolbarFromTheTables) {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    app::TMainForm form;

    const std::vector<app::TMenuDef>& menus = app::MainMenuTable();
    const QList<QAction*> bar = form.menuBar()->actions();
    // The menu bar has one entry per menu definition in table order, which lets entry i be
    // compared with definition i.
    ASSERT_EQ(bar.size(), qsizetype(menus.size()));
    for (qsizetype i = 0; i < bar.size(); ++i) {
        const app::TMenuDef& def = menus[size_t(i)];
        EXPECT_EQ(bar[i]->text(), def.title);
        EXPECT_EQ(form.menu(def.objectName), bar[i]->menu()) << def.objectName.toStdString();
        // The settings menu gets its items after start-up.
        if (!def.items.isEmpty()) {
            EXPECT_EQ(itemNames(bar[i]->menu()->actions()), def.items) << def.title.toStdString();
        }
    }
    // The toolbar is compared as a whole list, so order and separators must match the table
    // exactly.
    EXPECT_EQ(itemNames(form.MainToolbar()->actions()), app::MainToolbarTable());
    for (QAction* a : form.MainToolbar()->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
}

TEST(MainActions, EveryActionAModuleRegistersExists) {
    shell::TActionRegistry registry;
    app::WireModules(registry);
    // The registry must not be empty, so the loop below cannot pass simply because it checks
    // nothing.
    ASSERT_FALSE(registry.isEmpty());
    const QSet<QString> names = actionNames();
    for (const QString& action : registry.registeredActions())
        EXPECT_TRUE(names.contains(action)) << action.toStdString();
}

TEST(MainActions, EveryHelpContextHasAPageInTheShippedHelp) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Help");
    if (!QFile::exists(folder + QStringLiteral("/index.html")))
        GTEST_SKIP() << "help files not copied beside the tests";
    const app::THelpIndex index(folder + QStringLiteral("/index.html"));
    for (const app::TActionDef& def : app::MainActionTable()) {
        // A helpContext of 0 marks an action without help, so only non-zero contexts need a page.
        if (def.helpContext != 0) {
            EXPECT_TRUE(index.hasContext(def.helpContext)) << def.name.toStdString();
        }
    }
}

TEST(MainActions, HintSplitsAtTheFirstBar) {
    EXPECT_EQ(app::ShortHint(QStringLiteral("Отменить|Отменяет|ячейку")), QStringLiteral("Отменить"));
    // Only the first bar splits: "Отменить|Отменяет|ячейку" gives "Отменить" as the short hint and
    // "Отменяет|ячейку" as the long one. A text without a bar is both hints, and an empty text
    // stays empty.
    EXPECT_EQ(app::LongHint(QStringLiteral("Отменить|Отменяет|ячейку")), QStringLiteral("Отменяет|ячейку"));
    EXPECT_EQ(app::ShortHint(QStringLiteral("Журнал")), QStringLiteral("Журнал"));
    EXPECT_EQ(app::LongHint(QStringLiteral("Журнал")), QStringLiteral("Журнал"));
    EXPECT_EQ(app::LongHint(QString()), QString());
}
