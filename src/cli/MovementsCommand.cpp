/*
 * Prints the goods movements of a period for the articles given by --goods, as text and optionally
 * as a PDF report. run validates the options, opens the database read-only and hands the dates and
 * IDs to TGoodsMovements. It checks that every asked ID was found in the master dataset. It then
 * walks each master row and its detail rows in turn. The PDF step reuses the same TGoodsMovements
 * object after the text loop, so the master cursor is put back on its first row before the report
 * is built.
 */
#include "cli/MovementsCommand.h"

#include "cli/PageCache.h"
#include "db/DbFile.h"
#include "movements/GoodsMovements.h"
#include "platform/OutputFile.h"
#include "platform/data/Field.h"
#include "platform/reportengine/ReportPainter.h"
#include "shared/reportmaker/MasterDetailReportMaker.h"

namespace cli {

namespace {

// Reads a required DD.MM.YYYY option; a missing option and an unparsable or impossible date (for
// example 31.02.2024) both end in EUsage.
QDate dateOption(const CommandArgs& args, const QString& option) {
    if (!args.has(option)) throw EUsage(QStringLiteral("Не задан параметр --%1").arg(option));
    const QString text = args.value(option);
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) throw EUsage(QStringLiteral("Дата должна быть в виде ДД.ММ.ГГГГ: %1").arg(text));
    return d;
}

}  // namespace

QString MovementsCommand::details() const {
    return QStringLiteral(
        "Печатает движение товаров с кодами ID за период так же, как панель «Движение товара за\n"
        "период» каталога: по каждому товару («код   название», по названию) строки проведенных\n"
        "накладных с даты --from до конца дня --to через табуляцию: дата и время проводки, номер\n"
        "накладной, тип, количество, цена, остаток после проводки, номер строки. С --pdf тот же\n"
        "отчет, что печатает кнопка «Документ», записывается в файл PDF. База не меняется.\n");
}

int MovementsCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    if (!args.has(QStringLiteral("goods"))) throw EUsage(QStringLiteral("Не задан параметр --goods"));
    const QDate from = dateOption(args, QStringLiteral("from"));
    const QDate to = dateOption(args, QStringLiteral("to"));
    // Equal dates are allowed: --from 05.03.2024 --to 05.03.2024 asks for that single day.
    if (from > to) throw EUsage(QStringLiteral("Начало периода позже его конца"));
    sql::ConnectionPtr c = db::DbFile::open(args.positional()[0], db::DbFile::Access::ReadOnly);
    fitPageCacheForReading(*c);
    // The report never goes over the database (or anything else it may not replace); refused before
    // anything is read.
    const QString pdf = args.value(QStringLiteral("pdf"));
    if (args.has(QStringLiteral("pdf"))) requireOutputFile(pdf);

    // From here on the dates and the IDs are given to TGoodsMovements, and its Master and Detail
    // datasets are read as they stand after AddArticles.
    movements::TGoodsMovements m(c);
    m.SetDateFrom(from);
    m.SetDateTo(to);
    QString ids;
    QStringList asked;
    // Each --goods value goes to AddArticles as it was written, with a comma after it. Separately,
    // every non-empty part is normalised through toLongLong, so a repeated or quoted ID is asked
    // for only once: "\"12\", 12,5" gives the list 12, 5.
    for (const QString& v : args.values(QStringLiteral("goods"))) {
        ids += v + QLatin1Char(',');
        for (const QString& part : v.split(QLatin1Char(','))) {
            QString id = part.trimmed();
            id.remove(QLatin1Char('"'));
            if (!id.isEmpty() && !asked.contains(QString::number(id.toLongLong())))
                asked << QString::number(id.toLongLong());
        }
    }
    try {
        m.AddArticles(ids);
    } catch (const movements::EGoodsMovementsError& e) {
        throw EUsage(e.message());
    }
    if (asked.isEmpty()) throw EUsage(QStringLiteral("Не задан ни один код товара (--goods)"));
    data::Dataset& found = m.Master();
    // Every ID that the master dataset holds is struck off the asked list. Whatever is left was
    // not found, and one or several such IDs end the command before anything is printed.
    for (found.first(); !found.eof(); found.next())
        asked.removeAll(QString::number(found.field(QStringLiteral("idgoods")).asLargeInt()));
    if (asked.size() == 1) throw Exception(QStringLiteral("Нет товара с кодом %1").arg(asked.first()));
    if (!asked.isEmpty())
        throw Exception(QStringLiteral("Нет товаров с кодами %1").arg(asked.join(QStringLiteral(", "))));

    data::Dataset& master = m.Master();
    data::Dataset& detail = m.Detail();
    const QStringList fields{QStringLiteral("data"),   QStringLiteral("idnakl"), QStringLiteral("kind"),
                             QStringLiteral("amount"), QStringLiteral("price"),  QStringLiteral("frest"),
                             QStringLiteral("idoper")};
    // One block per article: the master row's mark on its own line, then one tab-indented line per
    // detail row. Each line gives the seven fields in the order of the fields list, as displayText
    // shows them.
    for (master.first(); !master.eof(); master.next()) {
        out << master.field(QStringLiteral("mark")).asString() << '\n';
        for (detail.first(); !detail.eof(); detail.next()) {
            QStringList cells;
            for (const QString& f : fields) cells << detail.field(f).displayText();
            out << '\t' << cells.join(QLatin1Char('\t')) << '\n';
        }
        // An article with no detail rows in the period still gets its block, with a placeholder
        // line, so every asked article appears in the output.
        if (detail.isEmpty()) out << QStringLiteral("\tнет движения за период\n");
    }
    // The text loop left the master cursor past its last row; it is rewound before the report code
    // reads the same datasets.
    master.first();

    if (args.has(QStringLiteral("pdf"))) {
        reportmaker::TMasterDetailReportMaker report;
        // The report is built by the same TGoodsMovements calls the panel's report uses, so the
        // PDF and the text show the same rows.
        m.MakeReport(report, m.ReportTitle());
        report.BuildReport();
        reportengine::writePdf(report.Prepare(), pdf, report.Title());
        out << QStringLiteral("Отчет записан: %1\n").arg(pdf);
    }
    return 0;
}

}  // namespace cli
