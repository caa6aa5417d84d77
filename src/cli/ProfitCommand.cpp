/*
 * Prints the profit window's figures for a date range as a tab-separated table. The figures come
 * from TProfitFigures::Calculate, which reads through the shared connection source rather than
 * through a connection passed in. SharedConnectionScope therefore points that source at the
 * command's read-only connection for the calculation only. The printing helpers then format each
 * row with TProfitFigures::Amount.
 */
#include "cli/ProfitCommand.h"

#include <QRegularExpression>

#include "cli/PageCache.h"
#include "core/DataIntf.h"
#include "db/DbFile.h"
#include "expenses/ProfitFigures.h"

namespace cli {

namespace {

// The figures are computed by the profit window's data objects, which work on the shared connection:
// for the command that is the file it was given, and nothing else afterwards.
class SharedConnectionScope {
public:
    // The lambda holds its own reference to the connection, so the connection stays open while the
    // source is installed.
    explicit SharedConnectionScope(sql::ConnectionPtr c) {
        SetSharedConnectionSource([c = std::move(c)] { return c; });
    }
    // Clearing the source on destruction, also when Calculate throws, leaves no code using this
    // file's connection afterwards.
    ~SharedConnectionScope() { SetSharedConnectionSource(nullptr); }
    // Not copyable: a copy would clear the shared source a second time when it is destroyed.
    SharedConnectionScope(const SharedConnectionScope&) = delete;
    SharedConnectionScope& operator=(const SharedConnectionScope&) = delete;
};

}  // namespace

QString ProfitCommand::details() const {
    return QStringLiteral(
        "Считает за период с первой по последнюю дату включительно (последний день - до 23:59:59)\n"
        "те же показатели, что и окно «Прибыль», теми же запросами: продажу, возврат, чистую продажу\n"
        "и наценку - за наличный расчет (нал), безналичный (б\\нал) и всего; расходы; брак;\n"
        "прибыль или убыток. Учитываются только проведенные накладные. Печатает таблицу через\n"
        "табуляцию: показатель, нал, б\\нал, всего; суммы с двумя знаками после запятой.\n\n"
        "  --from ДД.ММ.ГГГГ  первый день периода\n"
        "  --to ДД.ММ.ГГГГ    последний день периода\n\n"
        "Неверная или пропущенная дата - сообщение и код выхода 2.\n");
}

QDate ProfitCommand::parseDay(const CommandArgs& args, const QString& option) {
    if (!args.has(option)) throw EUsage(QStringLiteral("Не указана дата --%1 (ДД.ММ.ГГГГ)").arg(option));
    const QString text = args.value(option).trimmed();
    // The pattern gates the parse: one- or two-digit day and month and a four-digit year, so
    // "5.3.2024" and "05.03.2024" both pass, while "5.3.24" or trailing text do not.
    static const QRegularExpression form(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}$"));
    const QDate day =
        form.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("d.M.yyyy")) : QDate();
    // A well-formed but impossible date such as 30.02.2024 is also refused, with the same message.
    if (!day.isValid())
        throw EUsage(
            QStringLiteral("Неверная дата --%1: «%2» (нужна дата в виде ДД.ММ.ГГГГ, например 31.03.2024)")
                .arg(option, text));
    return day;
}

int ProfitCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    const QDate from = parseDay(args, QStringLiteral("from"));
    const QDate to = parseDay(args, QStringLiteral("to"));
    sql::ConnectionPtr c = db::DbFile::open(args.positional()[0], db::DbFile::Access::ReadOnly);
    fitPageCacheForReading(*c);

    using expenses::TProfitFigures;
    TProfitFigures f;
    {
        // The scope ends right after Calculate, so the shared source is cleared before any
        // printing.
        SharedConnectionScope scope(c);
        f = TProfitFigures::Calculate(from, to);
    }
    // row prints the total through Amount and the two split cells as given. Expenses, write-offs
    // and profit pass empty strings, which leaves those two cells blank.
    auto row = [&out](const QString& caption, const QString& cash, const QString& nonCash, Currency total) {
        out << caption << '\t' << cash << '\t' << nonCash << '\t' << TProfitFigures::Amount(total) << '\n';
    };
    auto split = [&row](const QString& caption, Currency cash, Currency nonCash, Currency total) {
        row(caption, TProfitFigures::Amount(cash), TProfitFigures::Amount(nonCash), total);
    };
    out << QStringLiteral("Период: %1 - %2\n")
               .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
    out << QStringLiteral("показатель\tнал\tб\\нал\tвсего\n");
    split(QStringLiteral("Продажа"), f.SalesCash(), f.SalesNonCash(), f.SalesTotal());
    split(QStringLiteral("Возврат"), f.ReturnsCash(), f.ReturnsNonCash(), f.ReturnsTotal());
    split(QStringLiteral("Чист.продажа"), f.NetCash(), f.NetNonCash(), f.NetTotal());
    split(QStringLiteral("Наценка"), f.MarginCash(), f.MarginNonCash(), f.MarginTotal());
    row(QStringLiteral("Расходы"), {}, {}, f.Expenses());
    row(QStringLiteral("Брак"), {}, {}, f.WriteOffs());
    const Currency p = f.Profit();
    // The amount is printed without its sign, and the caption comes from ProfitCaption: a result
    // of -150.00 is printed as 150.00.
    row(f.ProfitCaption(), {}, {}, p < Currency() ? -p : p);
    return 0;
}

}  // namespace cli
