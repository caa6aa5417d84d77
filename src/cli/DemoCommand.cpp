#include "cli/DemoCommand.h"

#include "cli/DemoExpenses.h"
#include "cli/DemoPayOrders.h"
#include "cli/DemoWaybills.h"
#include "db/DatabaseCreator.h"
#include "db/DbVersion.h"

namespace cli {

QString DemoCommand::details() const {
    return QStringLiteral(
               "Создает новую базу данных (существующий файл не перезаписывается) и заполняет ее\n"
               "демонстрационным магазином продуктов и хозтоваров: дерево разделов, единицы измерения,\n"
               "товары с закупочной и розничной ценой и остатками в магазине и на складе, реквизиты\n"
               "предпринимателя, поставщиков, покупателей и получателей обязательных платежей, сотрудники;\n"
               "и историю за последние двенадцать месяцев: накладные всех восьми типов (приход от\n"
               "поставщиков, розничные продажи и продажи покупателям, возвраты покупателей, переброски\n"
               "между складом и магазином, брак, переучеты, исправления, возвраты поставщикам), проведенные\n"
               "программой, кроме нескольких последних, оставленных открытыми; расходы магазина за тот же\n"
               "год: аренда, зарплата, коммунальные платежи, связь, транспорт, упаковка, ремонт, налог.\n\n"
               "Файл появляется на месте, только когда он заполнен полностью.\n\n"
               "  --goods N     число товаров (по умолчанию 300, до 1000000)\n"
               "  --waybills M  число накладных (по умолчанию %1, 0 - без истории; в среднем около\n"
               "                десяти строк на накладную: 100000 дают большой магазин для замеров)\n"
               "  --seed S      начальное число генератора: одно и то же число дает один и тот же магазин\n")
        .arg(DemoWaybills::kDefaultCount);
}

DemoCommand::Summary DemoCommand::createDemo(const QString& path, DemoShopBuilder::Options options,
                                             int waybills) {
    Summary summary;
    db::DatabaseCreator::createNew(path, db::DbVersion::programFileVersion(), [&](sql::Connection& c) {
        summary.shop = DemoShopBuilder(c, options).build();
        if (waybills > 0) {
            QRandomGenerator random(options.seed ^ 0x5eedu);
            summary.waybills = DemoWaybills::fill(c, waybills, random);
            QRandomGenerator expenseRandom(options.seed ^ 0xc4a95u);
            summary.expenses = DemoExpenses::fill(c, expenseRandom);
            summary.payOrders = DemoPayOrders::fill(c);
        }
    });
    return summary;
}

QString DemoCommand::describe(const Summary& s) {
    QString text =
        QStringLiteral("разделов: %1, единиц измерения: %2, товаров: %3, контрагентов: %4, сотрудников: %5")
            .arg(s.shop.sections)
            .arg(s.shop.units)
            .arg(s.shop.goods)
            .arg(s.shop.counterparties)
            .arg(s.shop.persons);
    if (s.waybills.waybills > 0)
        text += QStringLiteral("\nнакладных: %1 (строк: %2), из них не проведено: %3")
                    .arg(s.waybills.waybills)
                    .arg(s.waybills.lines)
                    .arg(s.waybills.open);
    if (s.expenses > 0) text += QStringLiteral("\nрасходов: %1").arg(s.expenses);
    if (s.payOrders > 0) text += QStringLiteral("\nплатежных поручений: %1").arg(s.payOrders);
    return text;
}

int DemoCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    DemoShopBuilder::Options options;
    options.goods = int(args.number(QStringLiteral("goods"), 300, 1, 1000000));
    options.seed = quint32(args.number(QStringLiteral("seed"), 1, 0, 0xffffffffLL));
    const int waybills =
        int(args.number(QStringLiteral("waybills"), DemoWaybills::kDefaultCount, 0, 10000000));
    const QString file = args.positional()[0];
    const Summary s = createDemo(file, options, waybills);
    out << QStringLiteral("Создана демонстрационная база данных: %1\n").arg(file) << describe(s) << '\n';
    return 0;
}

}  // namespace cli
