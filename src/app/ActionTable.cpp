/*
 * Holds the fixed description of the main window: the action definitions, the menus, the toolbar
 * and the watched-action list. Each is built once, on its first call, into a function-local static
 * and returned by const reference, so every caller shares one instance. The action list comes from
 * buildTable, whose small helpers each take a copy of a TActionDef, change one field and return
 * it, so they can be nested. Menus and the toolbar refer to actions only by name, with kSeparator
 * marking a separator. ShortHint and LongHint split a hint at its first bar.
 */
#include "app/ActionTable.h"

namespace app {

namespace {

using namespace category;

// The name is read as Latin-1 because object names are ASCII; caption and hint are read as UTF-8
// because they carry Cyrillic. Aggregate initialisation leaves shortcut, visible and helpContext
// at their defaults: no key, visible, context 0.
TActionDef def(const char* name, const char* caption, const char* hint, const QString& cat) {
    return TActionDef{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromUtf8(hint), cat};
}

// Takes the definition by value and returns the changed copy, so calls nest as in
// hidden(withKey(def(...), key)).
TActionDef withKey(TActionDef d, QKeySequence key) {
    d.shortcut = key;
    return d;
}

// A context of 0 means none; THelpIndex::pageFor and ShowHelpContext use the number given here.
TActionDef withHelp(TActionDef d, int context) {
    d.helpContext = context;
    return d;
}

// Only clears visible; TActionManager passes it to setVisible. Name, key and handler stay as they
// are.
TActionDef hidden(TActionDef d) {
    d.visible = false;
    return d;
}

// The order of push_back is the order of TActionManager::actions(), grouped by category. It runs
// only once, from MainActionTable's static initialiser.
std::vector<TActionDef> buildTable() {
    std::vector<TActionDef> t;
    // Directories and payment orders.
    t.push_back(def("OpenGoodsAction", "Товары", "Справочник товаров", Directories));
    t.push_back(def("OpenRekvizitAction", "Реквизиты", "Реквизиты покупателей", Directories));
    t.push_back(def("PlatezhkaOpen", "Платежка", "Печать платежного поручения", Directories));
    t.push_back(def("PlatezhkaDocument", "Документ", "Просмотр платежки", Directories));
    t.push_back(def("actPltzkAddNew", "Новая", "Набрать новую платежку", Directories));
    t.push_back(def("actPltzkDelete", "Удалить", "Удалить платежку", Directories));

    // Sections of the catalogue.
    t.push_back(def("AddType", "+ Раздел", "Добавить основной раздел", GoodsGroups));
    t.push_back(def("AddSubType", "+ Подраздел", "Добавить подраздел", GoodsGroups));
    t.push_back(def("EditType", "Изменить", "Изменить название", GoodsGroups));
    t.push_back(def("DelType", "Удалить", "Удалить раздел", GoodsGroups));
    // The hint has no bar, so this whole sentence serves as both tooltip and status-bar text.
    t.push_back(def("actGdsDragToNkld", "Записать в накладную",
                    "Заполняет накладную товарами из выбранного раздела", GoodsGroups));

    // Documents over the goods.
    t.push_back(withHelp(def("PriceListAction", "Прайс-лист", "Показать документ", GoodsDocuments), 10050));
    t.push_back(def("EditCennic", "Настроить ценник", "Настройка размеров и шрифта ценника", GoodsDocuments));
    t.push_back(def("PreviewCennic", "Печать ценников", "Отчет для печати ценников", GoodsDocuments));
    t.push_back(def("MarkFont", "\"Название\"", "Шрифт поля \"Название\"", GoodsDocuments));
    t.push_back(def("CatnomerFont", "\"Единица измер.\"", "Шрифт поля \"Единица измер.\"", GoodsDocuments));
    t.push_back(def("PriceFont", "\"Цена\"", "Шрифт поля \"Цена\"", GoodsDocuments));
    // Helpers compose from the inside out: def builds the entry, withKey adds Ctrl+F, and hidden
    // then clears visible on that copy.
    t.push_back(hidden(withKey(def("CtrlFSearch", "Поиск", "Поиск по фрагменту названия", GoodsDocuments),
                               QKeySequence(Qt::CTRL | Qt::Key_F))));
    t.push_back(withHelp(def("Zakaz", "Заказ", "Планирование закупки", GoodsDocuments), 10055));
    // An empty hint makes the manager use the caption as the tooltip and leave the status tip
    // empty; the same holds for every later entry with "".
    t.push_back(def("PereuchetListOpen", "Список переучета", "", GoodsDocuments));
    t.push_back(def("actPereuchetSelected", "Список переучета(выборочно)", "", GoodsDocuments));
    t.push_back(def("actOpenGoodsRep", "Список товаров", "", GoodsDocuments));

    // Waybills.
    t.push_back(withHelp(def("Prihod", "Приход", "Новая накладная \"Приход товара от Поставщика\"", Waybills),
                         10076));
    t.push_back(withHelp(def("Sale", "Продажа", "Новая накладная \"Розничная торговля\"", Waybills), 10077));
    t.push_back(def("Inventory", "Переучет", "Новая накладная \"Плановая инвентаризация товара\"", Waybills));
    t.push_back(def("EditNaklad", "Исправление",
                    "Новая накладная \"Исправление остатка у отдельно взятого товара\"", Waybills));
    t.push_back(def("Rollgoods", "Переброска",
                    "Новая накладная \"Перемещение товара между Магазином и Складом\"", Waybills));
    t.push_back(def("Return", "Возврат", "Возврат в магазин ранее проданного товара", Waybills));
    t.push_back(def("Brak", "Брак", "Новая накладная \"Списание бракованного товара\"", Waybills));
    t.push_back(def("actVzvrtPostav", "Возврат постав.", "Возврат товара поставщику", Waybills));
    t.push_back(def("ShowLastNaklad", "Накладная", "Активная накладная", Waybills));
    t.push_back(def("DeleteNaklad", "Удалить", "Удалить накладную", Waybills));
    t.push_back(def("RepNaklad", "Накладная", "Внутренняя накладная для сотрудников", Waybills));
    t.push_back(def("NakladCennic", "Ценники", "Печать ценников", Waybills));
    t.push_back(def("PreviewTovarChek", "Товарный чек", "", Waybills));
    t.push_back(def("PreviewCustomNakladna", "Накладная", "", Waybills));
    t.push_back(def("actNklWithRkvzt", "Накладная с реквизитами", "", Waybills));
    // The caption is empty, so the text shown is the hint, which without a bar becomes both the
    // tooltip and the status tip.
    t.push_back(def("actNklClear", "", "Удалить все записи из накладной", Waybills));
    t.push_back(def("JournalAction", "Журнал", "Журнал всех накладных", Waybills));

    // Discounts on the lines of the current waybill.
    t.push_back(def("Discont3", "Скидка 3%", "", Discounts));
    t.push_back(def("Discont5", "Скидка 5%", "", Discounts));
    t.push_back(def("Discont10", "Скидка 10%", "", Discounts));
    // The caption names cost price, while the three entries above name a percentage; all four
    // share the Discounts category.
    t.push_back(def("Discont0", "По себестоимости", "", Discounts));

    // Retail price from the purchase price.
    for (int p : {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 100})
        t.push_back(TActionDef{QStringLiteral("actPrcnt%1").arg(p),
                               QStringLiteral("от закупки +%1%").arg(p),
                               {},
                               MarkupFromPurchase});

    // Retail and purchase price changes by a percentage.
    for (int p : {5, 10, 15, 20, 25})
        t.push_back(TActionDef{
            QStringLiteral("actEdtPrcPlus%1").arg(p), QStringLiteral("+%1%").arg(p), {}, ChangeRetail});
    // These loops, like the markup loop above them, build name and caption from p: p = 5 gives
    // "actEdtPrcMin5" with caption "-5%", and p = 20 in the markup loop gives "actPrcnt20" with
    // "от закупки +20%". The hint is left empty by {}, so the tooltip falls back to the caption.
    for (int p : {5, 10, 15, 20, 25})
        t.push_back(TActionDef{
            QStringLiteral("actEdtPrcMin%1").arg(p), QStringLiteral("-%1%").arg(p), {}, ChangeRetail});
    // The purchase increases run to 40, so this loop adds eight actions, actEdtZakPlus5 to
    // actEdtZakPlus40, while the other change loops stop at 25.
    for (int p : {5, 10, 15, 20, 25, 30, 35, 40})
        t.push_back(TActionDef{
            QStringLiteral("actEdtZakPlus%1").arg(p), QStringLiteral("+%1%").arg(p), {}, ChangePurchase});
    // These names use "Minus", whereas the retail decreases use "Min"; a lookup by name must match
    // each spelling exactly.
    for (int p : {5, 10, 15, 20, 25})
        t.push_back(TActionDef{
            QStringLiteral("actEdtZakMinus%1").arg(p), QStringLiteral("-%1%").arg(p), {}, ChangePurchase});

    // Requisites.
    t.push_back(def("ReqAddName", "Добавить имя",
                    "Добавить новое имя | Выберите нужный раздел и добавьте к нему новое имя ", Requisites));
    // The hint has no bar and keeps its trailing space in both tooltip and status text.
    t.push_back(def("ReqDeleteName", "Удалить имя", "Удалить имя ", Requisites));
    t.push_back(def("ReqEditName", "Редактировать имя", "Редактировать имя", Requisites));
    // Ctrl+S is attached to this action.
    t.push_back(withKey(def("ReqSave", "Сохранить", "Сохранить реквизиты", Requisites),
                        QKeySequence(Qt::CTRL | Qt::Key_S)));
    // The hint splits at the bar: tooltip "Отменить", status text "Отменяет редактирование
    // ячейки". The caption's '&' marks the mnemonic.
    t.push_back(withKey(def("EditUndo2", "&Отменить", "Отменить|Отменяет редактирование ячейки", Requisites),
                        QKeySequence(Qt::CTRL | Qt::Key_Z)));

    // Order planning.
    t.push_back(def("ZakazWeek1", "1 неделя", "Заказ на 1 неделю", Order));
    t.push_back(def("ZakazWeek2", "2 недели", "Заказ на 2 недели", Order));
    t.push_back(def("ZakazWeek3", "3 недели", "Заказ на 3 недели", Order));
    t.push_back(def("ZakazWeek4", "4 недели", "Заказ на 4 недели", Order));
    t.push_back(def("ZakazFilter", "Фильтр", "Показать только заказанные товары", Order));
    // Alt+Delete and Alt+Insert below are attached to these two order actions.
    t.push_back(withKey(def("ZakazExclude", "Исключить из заказа", "Исключить товар из Заказа", Order),
                        QKeySequence(Qt::ALT | Qt::Key_Delete)));
    t.push_back(withKey(def("ZakazInclude", "Включить в заказ", "Включить товар в Заказ", Order),
                        QKeySequence(Qt::ALT | Qt::Key_Insert)));
    t.push_back(def("ZakazReport", "Список заказа для печати", "Показать список заказаных товаров", Order));
    t.push_back(def("ZakazRepExcel", "Экспорт списка в Excel", "", Order));

    // Statistics.
    t.push_back(def("ChargesAction", "Расходы", "Список расходов", Statistics));
    t.push_back(def("ProfitAction", "Прибыль", "Сведения о доходах", Statistics));
    // Not part of the toolbar; it is reached through the "Статистика" menu alongside actSumRest.
    t.push_back(def("actGoodsMvmnts", "Движение товара за период", "", Statistics));
    // Shown in the "Статистика" menu: the stock-sum history window has no other way in.
    t.push_back(def("actSumRest", "Изменение суммы товара", "", Statistics));

    // Non-cash trade.
    t.push_back(def("BeznalOpen", "Безнал", "Безналичный расчет", NonCash));

    // Service: available without a database.
    t.push_back(def("EditDBStruct", "Изменить структуру БД", "Выполнить обновление программы", Service));
    // The only Service action with a help context; EditDBStruct above keeps context 0.
    t.push_back(withHelp(def("ReConnect", "Подключить БД", "Подключение базы данных", Service), 10160));

    // Help: available without a database.
    t.push_back(def("OpenManual", "Справка", "", Help));
    // Help actions have empty hints, so their tooltips are their captions.
    t.push_back(def("GetProgramUpdate", "Проверить обновление", "", Help));
    t.push_back(def("OpenAbout", "О программе", "", Help));
    return t;
}

}  // namespace

// Built on the first call; C++ makes the initialisation of a function-local static happen once
// even with concurrent callers. The reference stays valid until the program ends.
const std::vector<TActionDef>& MainActionTable() {
    // buildTable returns by value, so the static owns the only copy of the table.
    static const std::vector<TActionDef> table = buildTable();
    return table;
}

// Items are action names, and an item equal to kSeparator is a separator; "Сервис" and "Помощь"
// hold only actions of the Service and Help categories.
const std::vector<TMenuDef>& MainMenuTable() {
    static const std::vector<TMenuDef> menus = {
        {QStringLiteral("tbxsbmDirectories"),
         QStringLiteral("Справочники"),
         {QStringLiteral("OpenGoodsAction"), QStringLiteral("OpenRekvizitAction")}},
        {QStringLiteral("tbxsbmWaybills"),
         QStringLiteral("Накладные"),
         {QStringLiteral("Prihod"), QStringLiteral("Sale"), QStringLiteral("Return"),
          QStringLiteral("Rollgoods"), QStringLiteral("Brak"), QStringLiteral("Inventory"), kSeparator,
          QStringLiteral("ShowLastNaklad"), kSeparator, QStringLiteral("JournalAction")}},
        {QStringLiteral("tbxsbmStatistics"),
         QStringLiteral("Статистика"),
         {QStringLiteral("ChargesAction"), QStringLiteral("ProfitAction"), QStringLiteral("actGoodsMvmnts"),
          QStringLiteral("actSumRest")}},
        {QStringLiteral("tbxsbmNonCash"),
         QStringLiteral("Безнал"),
         {QStringLiteral("BeznalOpen"), QStringLiteral("PlatezhkaOpen")}},
        {QStringLiteral("tbxsbmService"),
         QStringLiteral("Сервис"),
         {QStringLiteral("EditDBStruct"), kSeparator, QStringLiteral("ReConnect")}},
        {QStringLiteral("tbxsbmSettings"), QStringLiteral("Настройки"), {}},
        {QStringLiteral("tbxsbmHelp"),
         QStringLiteral("Помощь"),
         {QStringLiteral("OpenManual"), kSeparator, QStringLiteral("GetProgramUpdate"), kSeparator,
          QStringLiteral("OpenAbout")}},
    };
    // The "Настройки" entry has an empty item list here.
    return menus;
}

// The toolbar includes actVzvrtPostav, which none of the menus in MainMenuTable lists; the waybill
// actions appear in a different order than in the "Накладные" menu.
const QStringList& MainToolbarTable() {
    static const QStringList items = {
        QStringLiteral("OpenGoodsAction"),
        QStringLiteral("OpenRekvizitAction"),
        kSeparator,
        QStringLiteral("BeznalOpen"),
        kSeparator,
        QStringLiteral("ChargesAction"),
        kSeparator,
        QStringLiteral("JournalAction"),
        QStringLiteral("ShowLastNaklad"),
        kSeparator,
        QStringLiteral("Prihod"),
        QStringLiteral("Sale"),
        QStringLiteral("Return"),
        QStringLiteral("Rollgoods"),
        QStringLiteral("Brak"),
        QStringLiteral("Inventory"),
        QStringLiteral("actVzvrtPostav"),
    };
    return items;
}

const QStringList& WatchedActionNames() {
    // Six names; each one also exists in the action table.
    static const QStringList names = {QStringLiteral("ShowLastNaklad"),     QStringLiteral("OpenGoodsAction"),
                                      QStringLiteral("OpenRekvizitAction"), QStringLiteral("BeznalOpen"),
                                      QStringLiteral("ChargesAction"),      QStringLiteral("JournalAction")};
    return names;
}

// indexOf gives -1 when there is no bar, so the whole hint is returned. For example,
// "Отменить|Отменяет…" gives "Отменить", and "|x" gives an empty string, which makes the manager
// fall back to the caption.
QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

// Only the first bar splits: "a|b|c" gives "b|c", "x|" gives an empty string, and a hint without a
// bar is returned whole.
QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

}  // namespace app
