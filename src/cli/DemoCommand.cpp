/*
 * Creates a demo database by running the catalogue builder and the history generators inside the
 * creation callback of a new file, then prints counts of what was made. Options are read and
 * range-checked first. createDemo builds the shop and optionally adds extra buyers; when waybills
 * are requested, it fills waybills, expenses, noncash records and pay orders in that order.
 * describe turns the collected counts into the report, adding a line only for parts that produced
 * something.
 */
#include "cli/DemoCommand.h"

#include "cli/DemoExpenses.h"
#include "cli/DemoNoncash.h"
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
               "год: аренда, зарплата, коммунальные платежи, связь, транспорт, упаковка, ремонт, налог;\n"
               "безналичные расчеты с покупателями: счета по кварталам с текстом, оплатами, переносами\n"
               "долга и доверенностями (прошлые кварталы закрыты, текущий открыт и оплачен частично).\n\n"
               "Файл появляется на месте, только когда он заполнен полностью.\n\n"
               "  --goods N     число товаров (по умолчанию 300, до 1000000)\n"
               "  --waybills M  число накладных (по умолчанию %1, 0 - без истории; в среднем около\n"
               "                десяти строк на накладную: 100000 дают большой магазин для замеров)\n"
               "  --buyers B    сколько еще покупателей добавить к пяти постоянным (по умолчанию 0;\n"
               "                несколько сотен - для замеров безналичных расчетов)\n"
               "  --seed S      начальное число генератора: одно и то же число дает один и тот же магазин\n")
        .arg(DemoWaybills::kDefaultCount);
}

DemoCommand::Summary DemoCommand::createDemo(const QString& path, DemoShopBuilder::Options options,
                                             int waybills, int buyers) {
    Summary summary;
    // All filling happens inside the callback given to createNew, on the connection of the file it
    // creates.
    db::DatabaseCreator::createNew(path, db::DbVersion::programFileVersion(), [&](sql::Connection& c) {
        summary.shop = DemoShopBuilder(c, options).build();
        if (buyers > 0) {
            // Each part draws from its own generator, seeded with the seed XORed with a different
            // constant. So the same --seed repeats the same shop, and one part's draws never
            // depend on how many numbers another part drew.
            QRandomGenerator buyerRandom(options.seed ^ 0xb0e5u);
            DemoNoncash::addBuyers(c, buyers, buyerRandom);
            // Extra buyers are added to the builder's counterparty count so the summary shows the
            // total.
            summary.shop.counterparties += buyers;
        }
        // --waybills 0 skips all history, not just waybills: expenses, noncash records and pay
        // orders are filled only in this branch.
        if (waybills > 0) {
            QRandomGenerator random(options.seed ^ 0x5eedu);
            summary.waybills = DemoWaybills::fill(c, waybills, random);
            QRandomGenerator expenseRandom(options.seed ^ 0xc4a95u);
            summary.expenses = DemoExpenses::fill(c, expenseRandom);
            QRandomGenerator ledgerRandom(options.seed ^ 0xb2a1u);
            summary.noncash = DemoNoncash::fill(c, ledgerRandom);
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
    // Each optional line is added only for a non-zero count, so a run with --waybills 0 reports
    // just the catalogue line.
    if (s.waybills.waybills > 0)
        text += QStringLiteral("\nнакладных: %1 (строк: %2), из них не проведено: %3")
                    .arg(s.waybills.waybills)
                    .arg(s.waybills.lines)
                    .arg(s.waybills.open);
    if (s.expenses > 0) text += QStringLiteral("\nрасходов: %1").arg(s.expenses);
    if (s.noncash.invoices > 0)
        text += QStringLiteral("\nсчетов покупателям: %1 (закрыто: %2), оплат: %3, переносов долга: %4")
                    .arg(s.noncash.invoices)
                    .arg(s.noncash.closed)
                    .arg(s.noncash.payments)
                    .arg(s.noncash.transfers);
    if (s.payOrders > 0) text += QStringLiteral("\nплатежных поручений: %1").arg(s.payOrders);
    return text;
}

int DemoCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    DemoShopBuilder::Options options;
    options.goods = int(args.number(QStringLiteral("goods"), 300, 1, 1000000));
    // The range 0..0xffffffff is exactly the quint32 range, so the cast keeps every accepted seed;
    // the other ranges all fit in int.
    options.seed = quint32(args.number(QStringLiteral("seed"), 1, 0, 0xffffffffLL));
    // Defaults are 300 goods, seed 1, DemoWaybills::kDefaultCount waybills and no extra buyers.
    const int waybills =
        int(args.number(QStringLiteral("waybills"), DemoWaybills::kDefaultCount, 0, 10000000));
    const int buyers = int(args.number(QStringLiteral("buyers"), 0, 0, 100000));
    const QString file = args.positional()[0];
    const Summary s = createDemo(file, options, waybills, buyers);
    out << QStringLiteral("Создана демонстрационная база данных: %1\n").arg(file) << describe(s) << '\n';
    return 0;
}

}  // namespace cli
