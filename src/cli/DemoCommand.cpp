#include "cli/DemoCommand.h"

#include "cli/DemoWaybills.h"
#include "db/DatabaseCreator.h"
#include "db/DbVersion.h"

namespace cli {

QString DemoCommand::details() const {
    return QStringLiteral(
        "Создает новую базу данных (существующий файл не перезаписывается) и заполняет ее\n"
        "демонстрационным магазином продуктов и хозтоваров: дерево разделов, единицы измерения,\n"
        "товары с закупочной и розничной ценой и остатками в магазине и на складе, реквизиты\n"
        "предпринимателя, поставщиков, покупателей и получателей обязательных платежей, сотрудники.\n\n"
        "Файл появляется на месте, только когда он заполнен полностью.\n\n"
        "  --goods N  число товаров (по умолчанию 300, до 1000000)\n"
        "  --seed S   начальное число генератора: одно и то же число дает один и тот же магазин\n");
}

DemoShopBuilder::Summary DemoCommand::createDemo(const QString& path, DemoShopBuilder::Options options,
                                                 int waybills) {
    if (waybills > 0 && !DemoWaybills::available()) throw Exception(DemoWaybills::unavailableMessage());
    DemoShopBuilder::Summary summary;
    db::DatabaseCreator::createNew(path, db::DbVersion::programFileVersion(), [&](sql::Connection& c) {
        summary = DemoShopBuilder(c, options).build();
        if (waybills > 0) {
            QRandomGenerator random(options.seed ^ 0x5eedu);
            DemoWaybills::fill(c, waybills, random);
        }
    });
    return summary;
}

QString DemoCommand::describe(const DemoShopBuilder::Summary& s) {
    return QStringLiteral(
               "разделов: %1, единиц измерения: %2, товаров: %3, контрагентов: %4, сотрудников: %5")
        .arg(s.sections)
        .arg(s.units)
        .arg(s.goods)
        .arg(s.counterparties)
        .arg(s.persons);
}

int DemoCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    DemoShopBuilder::Options options;
    options.goods = int(args.number(QStringLiteral("goods"), 300, 1, 1000000));
    options.seed = quint32(args.number(QStringLiteral("seed"), 1, 0, 0xffffffffLL));
    const QString file = args.positional()[0];
    const DemoShopBuilder::Summary s = createDemo(file, options);
    out << QStringLiteral("Создана демонстрационная база данных: %1\n").arg(file) << describe(s) << '\n';
    return 0;
}

}  // namespace cli
