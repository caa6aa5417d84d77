#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "app/ActionManager.h"
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "AppTestSupport.h"

using app::TActionManager;

namespace {

struct Expected {
    const char* name;
    const char* caption;
    const char* tooltip;    // short hint
    const char* statusTip;  // long hint
    const char* category;
    const char* key;
};

const char* const kDir = "Справо&чники";
const char* const kGroups = "Группы товаров";
const char* const kDocs = "Документы \"Товары\"";
const char* const kNakl = "&Накладные";
const char* const kReq = "Реквизиты";
const char* const kDisc = "Скидки";
const char* const kOrder = "Заказ";
const char* const kStat = "Статистика";
const char* const kBeznal = "Учет безнала";
const char* const kMarkup = "Наценка от закупки";
const char* const kRetail = "Изменить розницу";
const char* const kPurchase = "Изменить закупку";
const char* const kService = "Сервис";
const char* const kHelp = "Помощь";

// What the user sees of every action; an empty tooltip means "no hint" (the caption shows instead).
const Expected kActions[] = {
    {"OpenGoodsAction", "Товары", "Справочник товаров", "Справочник товаров", kDir, ""},
    {"OpenRekvizitAction", "Реквизиты", "Реквизиты покупателей", "Реквизиты покупателей", kDir, ""},
    {"PlatezhkaOpen", "Платежка", "Печать платежного поручения", "Печать платежного поручения", kDir, ""},
    {"PlatezhkaDocument", "Документ", "Просмотр платежки", "Просмотр платежки", kDir, ""},
    {"actPltzkAddNew", "Новая", "Набрать новую платежку", "Набрать новую платежку", kDir, ""},
    {"actPltzkDelete", "Удалить", "Удалить платежку", "Удалить платежку", kDir, ""},
    {"AddType", "+ Раздел", "Добавить основной раздел", "Добавить основной раздел", kGroups, ""},
    {"AddSubType", "+ Подраздел", "Добавить подраздел", "Добавить подраздел", kGroups, ""},
    {"EditType", "Изменить", "Изменить название", "Изменить название", kGroups, ""},
    {"DelType", "Удалить", "Удалить раздел", "Удалить раздел", kGroups, ""},
    {"actGdsDragToNkld", "Записать в накладную", "Заполняет накладную товарами из выбранного раздела",
     "Заполняет накладную товарами из выбранного раздела", kGroups, ""},
    {"PriceListAction", "Прайс-лист", "Показать документ", "Показать документ", kDocs, ""},
    {"EditCennic", "Настроить ценник", "Настройка размеров и шрифта ценника",
     "Настройка размеров и шрифта ценника", kDocs, ""},
    {"PreviewCennic", "Печать ценников", "Отчет для печати ценников", "Отчет для печати ценников", kDocs, ""},
    {"MarkFont", "\"Название\"", "Шрифт поля \"Название\"", "Шрифт поля \"Название\"", kDocs, ""},
    {"CatnomerFont", "\"Единица измер.\"", "Шрифт поля \"Единица измер.\"", "Шрифт поля \"Единица измер.\"",
     kDocs, ""},
    {"PriceFont", "\"Цена\"", "Шрифт поля \"Цена\"", "Шрифт поля \"Цена\"", kDocs, ""},
    {"CtrlFSearch", "Поиск", "Поиск по фрагменту названия", "Поиск по фрагменту названия", kDocs, "Ctrl+F"},
    {"Zakaz", "Заказ", "Планирование закупки", "Планирование закупки", kDocs, ""},
    {"PereuchetListOpen", "Список переучета", "", "", kDocs, ""},
    {"actPereuchetSelected", "Список переучета(выборочно)", "", "", kDocs, ""},
    {"actOpenGoodsRep", "Список товаров", "", "", kDocs, ""},
    {"Prihod", "Приход", "Новая накладная \"Приход товара от Поставщика\"",
     "Новая накладная \"Приход товара от Поставщика\"", kNakl, ""},
    {"Sale", "Продажа", "Новая накладная \"Розничная торговля\"", "Новая накладная \"Розничная торговля\"", kNakl,
     ""},
    {"Inventory", "Переучет", "Новая накладная \"Плановая инвентаризация товара\"",
     "Новая накладная \"Плановая инвентаризация товара\"", kNakl, ""},
    {"EditNaklad", "Исправление", "Новая накладная \"Исправление остатка у отдельно взятого товара\"",
     "Новая накладная \"Исправление остатка у отдельно взятого товара\"", kNakl, ""},
    {"Rollgoods", "Переброска", "Новая накладная \"Перемещение товара между Магазином и Складом\"",
     "Новая накладная \"Перемещение товара между Магазином и Складом\"", kNakl, ""},
    {"Return", "Возврат", "Возврат в магазин ранее проданого товара", "Возврат в магазин ранее проданого товара",
     kNakl, ""},
    {"Brak", "Брак", "Новая накладная \"Списание бракованого товара\"",
     "Новая накладная \"Списание бракованого товара\"", kNakl, ""},
    {"actVzvrtPostav", "Возврат постав.", "Возврат товара поставщику", "Возврат товара поставщику", kNakl, ""},
    {"ShowLastNaklad", "Накладная", "Активная накладная", "Активная накладная", kNakl, ""},
    {"DeleteNaklad", "Удалить", "Удалить накладную", "Удалить накладную", kNakl, ""},
    {"RepNaklad", "Накладная", "Внутрення накладная для сотрудников", "Внутрення накладная для сотрудников", kNakl,
     ""},
    {"NakladCennic", "Ценники", "Печать ценников", "Печать ценников", kNakl, ""},
    {"PreviewTovarChek", "Товарный чек", "", "", kNakl, ""},
    {"PreviewCustomNakladna", "Накладная", "", "", kNakl, ""},
    {"actNklWithRkvzt", "Накладная с реквизитами", "", "", kNakl, ""},
    {"actNklClear", "", "Удалить все записи из накладной", "Удалить все записи из накладной", kNakl, ""},
    {"JournalAction", "Журнал", "Журнал всех накладных", "Журнал всех накладных", kNakl, ""},
    {"Discont3", "Скидка 3%", "", "", kDisc, ""},
    {"Discont5", "Скидка 5%", "", "", kDisc, ""},
    {"Discont10", "Скидка 10%", "", "", kDisc, ""},
    {"Discont0", "По себестоимости", "", "", kDisc, ""},
    {"actPrcnt20", "от закупки +20%", "", "", kMarkup, ""},
    {"actPrcnt25", "+25%", "", "", kMarkup, ""},
    {"actPrcnt30", "+30%", "", "", kMarkup, ""},
    {"actPrcnt35", "+35%", "", "", kMarkup, ""},
    {"actPrcnt40", "+40%", "", "", kMarkup, ""},
    {"actPrcnt45", "+45%", "", "", kMarkup, ""},
    {"actPrcnt50", "+50%", "", "", kMarkup, ""},
    {"actPrcnt55", "+55%", "", "", kMarkup, ""},
    {"actPrcnt60", "+60%", "", "", kMarkup, ""},
    {"actPrcnt65", "+65%", "", "", kMarkup, ""},
    {"actPrcnt70", "+70%", "", "", kMarkup, ""},
    {"actPrcnt100", "+100%", "", "", kMarkup, ""},
    {"actEdtPrcPlus5", "+5%", "", "", kRetail, ""},
    {"actEdtPrcPlus10", "+10%", "", "", kRetail, ""},
    {"actEdtPrcPlus15", "+15%", "", "", kRetail, ""},
    {"actEdtPrcPlus20", "+20%", "", "", kRetail, ""},
    {"actEdtPrcPlus25", "+25%", "", "", kRetail, ""},
    {"actEdtPrcMin5", "-5%", "", "", kRetail, ""},
    {"actEdtPrcMin10", "-10%", "", "", kRetail, ""},
    {"actEdtPrcMin15", "-15%", "", "", kRetail, ""},
    {"actEdtPrcMin20", "-20%", "", "", kRetail, ""},
    {"actEdtPrcMin25", "-25%", "", "", kRetail, ""},
    {"actEdtZakPlus5", "+5%", "", "", kPurchase, ""},
    {"actEdtZakPlus10", "+10%", "", "", kPurchase, ""},
    {"actEdtZakPlus15", "+15%", "", "", kPurchase, ""},
    {"actEdtZakPlus20", "+20%", "", "", kPurchase, ""},
    {"actEdtZakPlus25", "+25%", "", "", kPurchase, ""},
    {"actEdtZakPlus30", "+30%", "", "", kPurchase, ""},
    {"actEdtZakPlus35", "+35%", "", "", kPurchase, ""},
    {"actEdtZakPlus40", "+40%", "", "", kPurchase, ""},
    {"actEdtZakMinus5", "-5%", "", "", kPurchase, ""},
    {"actEdtZakMinus10", "-10%", "", "", kPurchase, ""},
    {"actEdtZakMinus15", "-15%", "", "", kPurchase, ""},
    {"actEdtZakMinus20", "-20%", "", "", kPurchase, ""},
    {"actEdtZakMinus25", "-25%", "", "", kPurchase, ""},
    {"ReqAddName", "Добавить имя", "Добавить новое имя ", " Выберите нужный раздел и добавьте к нему новое имя ",
     kReq, ""},
    {"ReqDeleteName", "Удалить имя", "Удалить имя ", "Удалить имя ", kReq, ""},
    {"ReqEditName", "Редактировать имя", "Редактировать имя", "Редактировать имя", kReq, ""},
    {"ReqSave", "Сохранить", "Сохранить реквизиты", "Сохранить реквизиты", kReq, "Ctrl+S"},
    {"EditUndo2", "&Отменить", "Отменить", "Отменяет редактирование ячейки", kReq, "Ctrl+Z"},
    {"ZakazWeek1", "1 неделя", "Заказ на 1 неделю", "Заказ на 1 неделю", kOrder, ""},
    {"ZakazWeek2", "2 недели", "Заказ на 2 недели", "Заказ на 2 недели", kOrder, ""},
    {"ZakazWeek3", "3 недели", "Заказ на 3 недели", "Заказ на 3 недели", kOrder, ""},
    {"ZakazWeek4", "4 недели", "Заказ на 4 недели", "Заказ на 4 недели", kOrder, ""},
    {"ZakazFilter", "Фильтр", "Показать только заказаные товары", "Показать только заказаные товары", kOrder, ""},
    {"ZakazExclude", "Исключить из заказа", "Исключить товар из Заказа", "Исключить товар из Заказа", kOrder,
     "Alt+Del"},
    {"ZakazInclude", "Включить в заказ", "Включить товар в Заказ", "Включить товар в Заказ", kOrder, "Alt+Ins"},
    {"ZakazReport", "Список заказа для печати", "Показать список заказаных товаров",
     "Показать список заказаных товаров", kOrder, ""},
    {"ZakazRepExcel", "Экспорт списка в Excel", "", "", kOrder, ""},
    {"ChargesAction", "Расходы", "Список расходов", "Список расходов", kStat, ""},
    {"ProfitAction", "Прибыль", "Сведения о доходах", "Сведения о доходах", kStat, ""},
    {"actGoodsMvmnts", "Движение товара за период", "", "", kStat, ""},
    {"actSumRest", "Изменение суммы товара", "", "", kStat, ""},
    {"BeznalOpen", "Безнал", "Безналичный расчет", "Безналичный расчет", kBeznal, ""},
    {"EditDBStruct", "Изменить структуру БД", "Выполнить обновление программы", "Выполнить обновление программы",
     kService, ""},
    {"ReConnect", "Подключить БД", "Подключение базы данных", "Подключение базы данных", kService, ""},
    {"OpenManual", "Справка", "", "", kHelp, ""},
    {"GetProgramUpdate", "Проверить обновление", "", "", kHelp, ""},
    {"OpenAbout", "О программе", "", "", kHelp, ""},
};

QString u(const char* s) {
    return QString::fromUtf8(s);
}

QStringList itemNames(const QList<QAction*>& actions) {
    QStringList names;
    for (QAction* a : actions)
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names;
}

}  // namespace

TEST(MainActions, EveryActionHasItsCaptionHintCategoryAndKey) {
    TActionManager am;
    ASSERT_EQ(am.actions().size(), qsizetype(std::size(kActions)));
    for (const Expected& e : kActions) {
        SCOPED_TRACE(e.name);
        QAction* a = am.action(u(e.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), u(e.name));
        EXPECT_EQ(a->text(), u(e.caption));
        if (*e.tooltip) {
            EXPECT_EQ(a->toolTip(), u(e.tooltip));
        }
        EXPECT_EQ(a->statusTip(), u(e.statusTip));
        EXPECT_EQ(TActionManager::category(a), u(e.category));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), u(e.key));
    }
}

TEST(MainActions, InvisibleActionsAndHelpContexts) {
    TActionManager am;
    QStringList hidden;
    for (QAction* a : am.actions()) {
        if (!a->isVisible())
            hidden << a->objectName();
    }
    EXPECT_EQ(hidden, QStringList({"CtrlFSearch", "actSumRest"}));
    const std::pair<const char*, int> contexts[] = {
        {"PriceListAction", 10050}, {"Zakaz", 10055}, {"Prihod", 10076}, {"Sale", 10077}, {"ReConnect", 10160}};
    for (const auto& [name, context] : contexts)
        EXPECT_EQ(TActionManager::helpContext(am.action(u(name))), context) << name;
}

TEST(MainActions, HintSplitsAtTheFirstBar) {
    EXPECT_EQ(app::ShortHint(u("Отменить|Отменяет|ячейку")), u("Отменить"));
    EXPECT_EQ(app::LongHint(u("Отменить|Отменяет|ячейку")), u("Отменяет|ячейку"));
    EXPECT_EQ(app::ShortHint(u("Журнал")), u("Журнал"));
    EXPECT_EQ(app::LongHint(u("Журнал")), u("Журнал"));
    EXPECT_EQ(app::LongHint(QString()), QString());
}

TEST(MainActions, MenuBarAndToolbarLayout) {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    app::TMainForm form;

    const std::pair<const char*, QStringList> menus[] = {
        {"Справочники", {"OpenGoodsAction", "OpenRekvizitAction"}},
        {"Накладные",
         {"Prihod", "Sale", "Return", "Rollgoods", "Brak", "Inventory", "-", "ShowLastNaklad", "-",
          "JournalAction"}},
        {"Статистика", {"ChargesAction", "ProfitAction", "actGoodsMvmnts", "actSumRest"}},
        {"Безнал", {"BeznalOpen", "PlatezhkaOpen"}},
        {"Сервис", {"EditDBStruct", "-", "ReConnect"}},
        {"Настройки", {}},
        {"Помощь", {"OpenManual", "-", "GetProgramUpdate", "-", "OpenAbout"}},
    };
    const QList<QAction*> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), qsizetype(std::size(menus)));
    for (qsizetype i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i]->text(), u(menus[i].first));
        EXPECT_EQ(itemNames(bar[i]->menu()->actions()), menus[i].second) << menus[i].first;
    }
    EXPECT_EQ(form.menu(QStringLiteral("tbxsbmSettings"))->title(), u("Настройки"));

    EXPECT_EQ(itemNames(form.MainToolbar()->actions()),
              QStringList({"OpenGoodsAction", "OpenRekvizitAction", "-", "BeznalOpen", "-", "ChargesAction", "-",
                           "JournalAction", "ShowLastNaklad", "-", "Prihod", "Sale", "Return", "Rollgoods", "Brak",
                           "Inventory", "actVzvrtPostav"}));
    EXPECT_FALSE(form.MainToolbar()->isMovable());
    EXPECT_FALSE(form.MainToolbar()->isFloatable());
    EXPECT_EQ(form.MainToolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    for (QAction* a : form.MainToolbar()->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
}
