/*
 * Implements two PDF commands. TagsCommand::run checks that exactly one of --marked and --waybill
 * is given, that --changed comes only with --waybill, and that -o is set and passes
 * CheckOutputPath. It then opens the database read-only, loads the tag settings and collects tag
 * rows from pricing::TTagSources. pricing::TCennicRep lays the rows out and writes the PDF.
 * PriceListCommand::run fills the export table and lets pricing::TExportReport write the price
 * list. Both commands print counts and the written path.
 */
#include "cli/TagsCommand.h"

#include <QDate>

#include "cli/OutputPath.h"
#include "db/DbFile.h"
#include "pricing/CennicRep.h"
#include "pricing/ExportReports.h"
#include "pricing/OrderPlan.h"
#include "pricing/TagSources.h"
#include "shared/pricetags/NewPriceFile.h"

namespace cli {

namespace {

// Shared by both commands: -o is mandatory.
QString outputOf(const CommandArgs& args) {
    if (!args.has(QStringLiteral("o"))) throw EUsage(QStringLiteral("Не задан файл PDF: -o OUT.pdf"));
    return args.value(QStringLiteral("o"));
}

}  // namespace

QString TagsCommand::details() const {
    return QStringLiteral(
        "Записывает листы ценников в PDF по настройке ценника (раздел Cennic: размер, столбцы, копии,\n"
        "шрифты), так же, как «Печать ценников»:\n"
        "  --marked            товары с отметкой (все не скрытые, по названию);\n"
        "  --waybill N         строки накладной N с ценой из справочника;\n"
        "  --waybill N --changed  только цены, измененные при проводке прихода N (файл NewPrice.xml).\n"
        "Печатает число ценников и страниц. Файл появляется только целиком; база не меняется.\n");
}

int TagsCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    const bool marked = args.has(QStringLiteral("marked"));
    const bool byWaybill = args.has(QStringLiteral("waybill"));
    // The equality covers both wrong cases: neither option given, or both given.
    if (marked == byWaybill) throw EUsage(QStringLiteral("Укажите либо --marked, либо --waybill N"));
    if (args.has(QStringLiteral("changed")) && !byWaybill)
        throw EUsage(QStringLiteral("Параметр --changed применяется только с --waybill"));
    const QString output = outputOf(args);
    const QString dbPath = args.positional()[0];
    // The output path is checked against the database path before the database is opened.
    CheckOutputPath(output, dbPath);
    // Stays 0 for --marked, where it is not used.
    qint64 idnakl = 0;
    if (byWaybill) {
        bool ok = false;
        idnakl = args.value(QStringLiteral("waybill")).trimmed().toLongLong(&ok);
        if (!ok || idnakl <= 0)
            throw EUsage(QStringLiteral("Номер накладной должен быть целым положительным числом: %1")
                             .arg(args.value(QStringLiteral("waybill"))));
    }
    sql::ConnectionPtr c = db::DbFile::open(dbPath, db::DbFile::Access::ReadOnly);
    const pricing::TCennicSettings s = pricing::TCennicSettings::load();
    std::vector<pricing::TagRow> rows;
    if (marked) {
        // The settings' repeat value goes to the marked and waybill sources, not to newPrices.
        rows = pricing::TTagSources::marked(*c, s.repeat);
        if (rows.empty()) throw Exception(QStringLiteral("Нет товаров с отметкой"));
    } else {
        // The waybill is looked up first, so an unknown number reports "not found" rather than the
        // general no-data message.
        if (c->select(QStringLiteral("select idnakl from Naklad where idnakl=:n"),
                      {{QStringLiteral("n"), idnakl}})
                .isEmpty())
            throw Exception(QStringLiteral("Накладная № %1 не найдена").arg(idnakl));
        // --changed takes the rows recorded for this waybill in the new-price file at its default
        // path, instead of the waybill lines.
        rows = args.has(QStringLiteral("changed"))
                   ? pricing::TTagSources::newPrices(*c, pricetags::TNewPriceFile::defaultPath(), idnakl)
                   : pricing::TTagSources::waybill(*c, idnakl, s.repeat);
        if (rows.empty()) throw Exception(QStringLiteral("Нет данных для отчета"));
    }
    pricing::TCennicRep rep(rows, s,
                            pricing::TagFooter(pricing::TTagSources::ownFirmName(*c), QDate::currentDate()));
    rep.writePdf(output);
    // The page count comes from the prepared report, so it matches the pages of the written PDF.
    out << QStringLiteral("Ценников: %1, страниц: %2, по %3 на странице (%4 x %5)\n")
               .arg(rep.tagCount())
               .arg(rep.prepared().pageCount())
               .arg(rep.tagsPerPage())
               .arg(rep.columns())
               .arg(rep.rowsPerPage());
    out << QStringLiteral("Записано: %1\n").arg(output);
    return 0;
}

QString PriceListCommand::details() const {
    return QStringLiteral(
        "Записывает прайс-лист всех разделов в PDF так же, как «Прайс-лист» справочника: разделы по\n"
        "дереву, в каждом товары (не скрытые) по названию с розничной ценой, в две колонки под строкой\n"
        "реквизитов Предпринимателя. Нужны реквизиты Предпринимателя. Файл появляется только целиком.\n");
}

int PriceListCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    const QString output = outputOf(args);
    const QString dbPath = args.positional()[0];
    CheckOutputPath(output, dbPath);
    // Opened with the default access, unlike tags, because FillExportTable is called on this
    // connection before the report is built from it.
    sql::ConnectionPtr c = db::DbFile::open(dbPath);
    const QString firm = pricing::TOrderPlan::OwnFirmLine(*c);
    // Must come before the report is constructed on the same connection c; the section list {-1}
    // and false are passed as given.
    pricing::TOrderPlan::FillExportTable(*c, {-1}, false);
    pricing::TExportReport report(c, pricing::TExportReport::Kind::PriceList, firm);
    // Checked before writePdf, so an empty list produces an error and no file.
    if (report.isEmpty()) throw Exception(QStringLiteral("Нет данных для отчета"));
    report.writePdf(output);
    out << QStringLiteral("Строк: %1, страниц: %2\nЗаписано: %3\n")
               .arg(report.rowCount())
               .arg(report.prepared().pageCount())
               .arg(output);
    return 0;
}

}  // namespace cli
