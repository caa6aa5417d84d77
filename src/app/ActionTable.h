#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <vector>

namespace app {

// Categories of the main window's actions. Without a database only "Сервис" and "Помощь" stay enabled.
namespace category {
inline const QString Directories = QStringLiteral("Справо&чники");
inline const QString GoodsGroups = QStringLiteral("Группы товаров");
inline const QString GoodsDocuments = QStringLiteral("Документы \"Товары\"");
inline const QString Waybills = QStringLiteral("&Накладные");
inline const QString Service = QStringLiteral("Сервис");
inline const QString Requisites = QStringLiteral("Реквизиты");
inline const QString Discounts = QStringLiteral("Скидки");
inline const QString Order = QStringLiteral("Заказ");
inline const QString Statistics = QStringLiteral("Статистика");
inline const QString NonCash = QStringLiteral("Учет безнала");
inline const QString MarkupFromPurchase = QStringLiteral("Наценка от закупки");
inline const QString ChangeRetail = QStringLiteral("Изменить розницу");
inline const QString ChangePurchase = QStringLiteral("Изменить закупку");
inline const QString Help = QStringLiteral("Помощь");
}  // namespace category

// One action of the main window: its name (also the objectName), caption, hint, category and key.
// A hint "short|long" gives the tooltip before the bar and the status-bar text after it; a hint
// without a bar serves as both.
struct TActionDef {
    QString name;
    QString caption;
    QString hint;
    QString category;
    QKeySequence shortcut = {};
    bool visible = true;
    int helpContext = 0;
};

// Every action of the main window, in the order of their categories.
const std::vector<TActionDef>& MainActionTable();

// One menu of the main menu bar: its objectName, its title and its items by action name, "-" for a
// separator. The settings menu is filled after start-up (the currency sub-menu).
struct TMenuDef {
    QString objectName;
    QString title;
    QStringList items;
};

inline const QString kSeparator = QStringLiteral("-");

const std::vector<TMenuDef>& MainMenuTable();
// The main toolbar, by action name, "-" for a separator.
const QStringList& MainToolbarTable();
// The actions whose last use is remembered between program starts, in registration order.
const QStringList& WatchedActionNames();

// The parts of a hint: the short hint is the text before the first "|", the long hint the text after
// it; a hint without a bar is both.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

}  // namespace app
