/*
 * Computes the order for 1 to 4 weeks through TOrderPlan, prints the articles whose order is above
 * zero, and optionally writes the order spreadsheet. The database is opened for writing, because
 * ComputeOrder stores the order in the sold column of Goods and the text output then reads it back
 * with a plain select. The xlsx branch fills the export table and reads it through a
 * Dataset/DataSource/DatasetModel chain into TExcelExport. The spreadsheet is written to a
 * temporary name beside the target and renamed over the target only after a complete write.
 */
#include "cli/OrderCommand.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "cli/OutputPath.h"
#include "core/ExcelExport.h"
#include "db/DbFile.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "pricing/OrderPlan.h"

namespace cli {

QString OrderCommand::details() const {
    return QStringLiteral(
        "Считает заказ на N недель (1-4) так же, как кнопки «1 неделя» … «4 недели» режима «Заказ»\n"
        "справочника: недельная продажа каждого товара умножается на N и записывается в колонку\n"
        "заказа (sold). Печатает товары с ненулевым заказом через табуляцию: код, название, заказ,\n"
        "остаток в магазине, остаток на складе и сколько докупить (заказ минус остатки, не меньше 0).\n"
        "С --xlsx список заказа по разделам (как «Экспорт списка в Excel») записывается в файл .xlsx;\n"
        "для него нужны реквизиты Предпринимателя. Файл появляется только целиком.\n");
}

int OrderCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    if (!args.has(QStringLiteral("weeks"))) throw EUsage(QStringLiteral("Не задан параметр --weeks"));
    // --weeks must be present (checked above) and lie between 1 and 4; the default passed here is
    // never used.
    const int weeks = int(args.number(QStringLiteral("weeks"), 1, 1, 4));
    const QString dbPath = args.positional()[0];
    const QString xlsx = args.value(QStringLiteral("xlsx"));
    // The output path is refused before the database is opened, so a bad --xlsx changes nothing.
    if (args.has(QStringLiteral("xlsx"))) CheckOutputPath(xlsx, dbPath);
    sql::ConnectionPtr c = db::DbFile::open(dbPath);
    QString header;
    // The firm line is read before ComputeOrder, so if reading it throws, the sold column is left
    // as it was.
    if (args.has(QStringLiteral("xlsx"))) header = pricing::TOrderPlan::OwnFirmLine(*c);

    pricing::TOrderPlan::ComputeOrder(*c, weeks);
    const sql::ResultSet rs =
        c->select(QStringLiteral("select idgoods, mark, sold, rest1, rest2 from Goods where not hidden and "
                                 "sold > 0 order by mark, idgoods"));
    out << QStringLiteral("idgoods\tназвание\tзаказ\tМагазин\tСклад\tдокупить\n");
    auto number = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 6);
    };
    for (const QVariantList& row : rs.rows) {
        // The three columns are narrowed to float before subtracting, and the result is clamped at
        // zero when printed. For example, sold 10, Магазин 3 and Склад 9 give -2, which is printed
        // as 0.
        const double need = float(row[2].toDouble()) - float(row[3].toDouble()) - float(row[4].toDouble());
        out << row[0].toLongLong() << '\t' << row[1].toString() << '\t' << number(row[2]) << '\t'
            << number(row[3]) << '\t' << number(row[4]) << '\t'
            << QString::number(std::max(0.0, need), 'g', 6) << '\n';
    }

    if (args.has(QStringLiteral("xlsx"))) {
        // Fills the export table that spreadsheetSelect reads, with the same arguments as a full
        // order list.
        pricing::TOrderPlan::FillExportTable(*c, {-1}, true);
        data::Dataset rows(QStringLiteral("ZakazExcel"));
        rows.setConnection(c);
        rows.setSql(pricing::TOrderPlan::spreadsheetSelect());
        rows.open();
        data::DataSource source(&rows);
        data::DatasetModel model(&source);
        // Written beside the target and put in its place only when complete.
        const QFileInfo target(xlsx);
        // For a target of /x/order.xlsx and process id 1234, the temporary file is
        // /x/.order.xlsx.1234.tmp.xlsx: hidden, in the same folder (so the rename stays on one
        // file system) and unique per process.
        const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".%1.tmp.xlsx").arg(QCoreApplication::applicationPid());
        QFile::remove(temp);
        try {
            TExcelExport::write(model, temp, header,
                                pricing::TOrderPlan::spreadsheetTitle(QDate::currentDate()));
        } catch (...) {
            QFile::remove(temp);
            throw;
        }
        // The old target is removed first, because QFile::rename does not overwrite an existing
        // file.
        QFile::remove(target.absoluteFilePath());
        if (!QFile::rename(temp, target.absoluteFilePath())) {
            QFile::remove(temp);
            throw Exception(QStringLiteral("Не удалось записать файл %1").arg(xlsx));
        }
        out << QStringLiteral("Список заказа записан: %1\n").arg(xlsx);
    }
    return 0;
}

}  // namespace cli
