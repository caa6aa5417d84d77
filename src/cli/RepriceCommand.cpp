/*
 * Implements the reprice command. run checks the --goods, --kind and --percent options and turns
 * them into a list of article codes, a pricing::PriceKind and a percent. It passes these, with the
 * rounding choice, to pricing::TPriceChange::apply on the opened database file. It then prints the
 * changed rows and the articles without a purchase price as tab-separated lines, under a header
 * named after the affected column. Every option problem is raised as EUsage before the database is
 * opened.
 */
#include "cli/RepriceCommand.h"

#include <cmath>

#include "db/DbFile.h"
#include "pricing/PriceChange.h"

namespace cli {

QString RepriceCommand::details() const {
    return QStringLiteral(
        "Меняет цены товаров с кодами ID так же, как меню «Наценка» справочника товаров:\n"
        "  --kind price   цена = цена + P%\n"
        "  --kind markup  цена = закупка + P%\n"
        "  --kind zak     закупка = закупка + P%\n"
        "P - число процентов (можно дробное и отрицательное, больше -100). Новая цена округляется вверх\n"
        "до «круглой» (как с отмеченным «Округлять»), с --no-round - нет. Каждый измененный товар\n"
        "получает отметку. Все изменения - одна транзакция: при любой ошибке база не меняется.\n"
        "Печатает по строке на товар через табуляцию: код, старое и новое значение. Товар без\n"
        "закупочной цены при --kind markup не меняется (иначе его цена стала бы 0) и печатается\n"
        "с пометкой «нет закупочной цены».\n");
}

int RepriceCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    if (!args.has(QStringLiteral("goods"))) throw EUsage(QStringLiteral("Не задан параметр --goods"));
    if (!args.has(QStringLiteral("kind"))) throw EUsage(QStringLiteral("Не задан параметр --kind"));
    if (!args.has(QStringLiteral("percent"))) throw EUsage(QStringLiteral("Не задан параметр --percent"));

    QList<qint64> ids;
    // Each --goods occurrence may hold a comma list. Empty pieces, as in "5,,7", are skipped, "5,
    // 7" is accepted because each piece is trimmed, and duplicate codes are kept as given.
    for (const QString& v : args.values(QStringLiteral("goods")))
        for (const QString& part : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 id = part.trimmed().toLongLong(&ok);
            // Zero, negative and non-numeric codes are rejected, and the message quotes the piece
            // as it was written.
            if (!ok || id <= 0)
                throw EUsage(
                    QStringLiteral("Код товара должен быть целым положительным числом: %1").arg(part));
            ids << id;
        }
    // Catches input such as "--goods ," where every piece was empty.
    if (ids.isEmpty()) throw EUsage(QStringLiteral("Не заданы коды товаров"));

    const QString kindText = args.value(QStringLiteral("kind"));
    pricing::PriceKind kind;
    if (kindText == QLatin1String("price"))
        kind = pricing::PriceKind::Price;
    else if (kindText == QLatin1String("markup"))
        kind = pricing::PriceKind::Markup;
    else if (kindText == QLatin1String("zak"))
        kind = pricing::PriceKind::Purchase;
    else
        throw EUsage(QStringLiteral("Вид изменения должен быть price, markup или zak: %1").arg(kindText));

    const QString percentText = args.value(QStringLiteral("percent")).trimmed();
    bool ok = false;
    const double percent = QString(percentText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(percent))
        throw EUsage(QStringLiteral("Процент должен быть числом: %1").arg(percentText));
    try {
        // Reuses the pricing layer's own range check so the limits match the catalogue. Its
        // EPriceChange becomes a usage error, still raised before the file is opened.
        pricing::TPriceChange::checkPercent(percent);
    } catch (const pricing::EPriceChange& e) {
        throw EUsage(e.message());
    }

    sql::ConnectionPtr c = db::DbFile::open(args.positional()[0]);
    const pricing::PriceChangeResult r =
        pricing::TPriceChange::apply(*c, ids, kind, percent, !args.has(QStringLiteral("no-round")));
    const QString column = pricing::TPriceChange::columnOf(kind);
    out << QStringLiteral("idgoods\t%1 было\t%1 стало\n").arg(column);
    // Fifteen significant digits print a value such as 123.45 without a binary tail like
    // 123.4500000000001.
    auto number = [](double v) { return QString::number(v, 'g', 15); };
    for (const pricing::PriceChangeRow& row : r.changed)
        out << row.idgoods << '\t' << number(row.oldValue) << '\t' << number(row.newValue) << '\n';
    // These articles get empty old and new fields, so their note falls in a later column and the
    // codes stay under the header's first column.
    for (qint64 id : r.withoutPurchasePrice)
        out << id << QStringLiteral("\t\t\tнет закупочной цены, не изменен\n");
    return 0;
}

}  // namespace cli
