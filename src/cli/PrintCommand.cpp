/*
 * Writes one printed document to a file through the printing classes the windows use. checkOutput
 * refuses bad targets before the database is opened. run then picks one of three paths by KIND:
 * noncash::NonCashPrinting for invoice and delivery, TFPlatezhkaDocument for payorder, and
 * TNakladPrinting for the four waybill forms. The two spreadsheet forms (receipt, waybill) write
 * their .xlsx themselves and need the database opened for writing. The PDF forms build a
 * PreparedReport that writePdf saves.
 */
#include "cli/PrintCommand.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

#include "db/DbFile.h"
#include "noncash/NonCashPrinting.h"
#include "payorders/FPlatezhkaDocument.h"
#include "platform/reportengine/ReportPainter.h"
#include "waybills/NakladPrinting.h"

namespace cli {

namespace {

// Compares the paths of two files: by canonical path when a file exists (resolving links and "..")
// and by absolute path otherwise. Two spellings of the same existing file therefore compare equal.
bool samePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString cb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    return ca == cb;
}

// The output must be a new or replaceable file in a folder that exists, never the database itself.
void checkOutput(const QString& out, const QString& database, const QString& extension) {
    const QFileInfo info(out);
    // The target is checked against the database and its -wal and -shm companions, so none of them
    // can be written over.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (samePath(out, database + suffix))
            throw Exception(QStringLiteral("Документ нельзя записать в файл базы данных: %1")
                                .arg(QDir::toNativeSeparators(out)));
    // The extension check ignores case, so OUT.PDF is accepted for a PDF kind.
    if (!out.endsWith(extension, Qt::CaseInsensitive))
        throw EUsage(
            QStringLiteral("Файл для этого документа должен иметь расширение %1: %2").arg(extension, out));
    if (info.isDir())
        throw Exception(QStringLiteral("«%1» — это папка, а не файл").arg(QDir::toNativeSeparators(out)));
    // The folder is taken from the absolute path, so a bare file name is checked against the
    // current folder.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        throw Exception(
            QStringLiteral("Папка «%1» не найдена").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (!folder.isWritable())
        throw Exception(QStringLiteral("Нет права записи в папку «%1»")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    // A file that does not exist yet passes; an existing one must be writable so that it can be
    // replaced.
    if (info.exists() && !info.isWritable())
        throw Exception(QStringLiteral("Файл «%1» защищен от записи").arg(QDir::toNativeSeparators(out)));
}

}  // namespace

QString PrintCommand::details() const {
    return QStringLiteral(
        "Печатает документ N в файл OUT тем же кодом, что и окна программы. KIND:\n"
        "  receipt     товарный чек накладной N (все строки), .xlsx из шаблона Templ/Chek.xl\n"
        "  waybill     накладная для покупателя (все строки), .xlsx из шаблона Templ/Nakladna.xl\n"
        "  requisites  накладная с реквизитами (только продажа), PDF\n"
        "  internal    внутренняя накладная, PDF\n"
        "  payorder    платежное поручение N, PDF\n"
        "  invoice     счет (\"Счет-фактура №\") безнала, N — код счета, PDF\n"
        "  delivery    накладная безнала к счету с кодом N, PDF\n"
        "--firm IDR — собственная фирма (Реквизиты), от имени которой печатаются receipt, waybill и\n"
        "requisites; для invoice и delivery — поставщик (без --firm: первая по краткому названию).\n"
        "--no-date, --no-number, --no-buyer — не указывать в счете и накладной безнала дату, номер,\n"
        "покупателя. -o OUT (или --out OUT) — файл результата; он появляется только целиком.\n"
        "--templates DIR — папка шаблонов вместо Templ рядом с программой.\n"
        "Печать товарного чека и накладной заполняет служебную таблицу ZakazExlExport базы.\n");
}

int PrintCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(3, synopsis());
    const QString file = args.positional()[0];
    // KIND is lowercased, so "Receipt" works, but error messages echo it as typed.
    const QString kind = args.positional()[1].toLower();
    bool ok = false;
    const qint64 number = args.positional()[2].toLongLong(&ok);
    if (!ok || number <= 0)
        throw EUsage(QStringLiteral("Номер документа должен быть целым числом больше нуля: %1")
                         .arg(args.positional()[2]));
    const QStringList kinds{QStringLiteral("receipt"),    QStringLiteral("waybill"),
                            QStringLiteral("requisites"), QStringLiteral("internal"),
                            QStringLiteral("payorder"),   QStringLiteral("invoice"),
                            QStringLiteral("delivery")};
    if (!kinds.contains(kind))
        throw EUsage(QStringLiteral(
                         "Неизвестный вид документа «%1»: receipt, waybill, requisites, internal, payorder, "
                         "invoice, delivery")
                         .arg(args.positional()[1]));
    if (!args.has(QStringLiteral("out"))) throw EUsage(QStringLiteral("Не задан файл результата -o OUT"));
    const QString target = args.value(QStringLiteral("out"));
    // receipt and waybill are the only .xlsx kinds; every other kind must end in .pdf.
    const bool spreadsheet = kind == QLatin1String("receipt") || kind == QLatin1String("waybill");
    checkOutput(target, file, spreadsheet ? QStringLiteral(".xlsx") : QStringLiteral(".pdf"));
    const bool nonCash = kind == QLatin1String("invoice") || kind == QLatin1String("delivery");
    // The receipt, the waybill and the waybill with requisites cannot run without --firm. invoice
    // and delivery take --firm only when it is given, and otherwise pass 0.
    const bool needsFirm = spreadsheet || kind == QLatin1String("requisites");
    qint64 firm = 0;
    if (needsFirm && !args.has(QStringLiteral("firm")))
        throw EUsage(QStringLiteral("Не задана собственная фирма --firm IDR"));
    // The invoice and the delivery note take the first own firm by short name unless one is named.
    if (needsFirm || (nonCash && args.has(QStringLiteral("firm"))))
        firm = args.number(QStringLiteral("firm"), 0, 1, std::numeric_limits<int>::max());
    const QString templates =
        args.value(QStringLiteral("templates"), waybills::TNakladPrinting::DefaultTemplateFolder());

    // The two spreadsheet forms fill the scratch table of the database; the others only read it.
    sql::ConnectionPtr c =
        db::DbFile::open(file, spreadsheet ? db::DbFile::Access::ReadWrite : db::DbFile::Access::ReadOnly);
    if (nonCash) {
        // Non-cash documents are addressed by an int, so a larger number cannot exist and is
        // reported as not found instead of being truncated.
        if (number > std::numeric_limits<int>::max())
            throw Exception(QStringLiteral("Счет с кодом %1 не найден").arg(number));
        noncash::NonCashPrinting p(c, templates);
        const reportengine::PreparedReport report = p.Prepare(
            kind == QLatin1String("invoice") ? noncash::BznDocument::Invoice : noncash::BznDocument::Bill,
            int(number), int(firm),
            {.date = !args.has(QStringLiteral("no-date")),
             .number = !args.has(QStringLiteral("no-number")),
             .buyer = !args.has(QStringLiteral("no-buyer"))});
        reportengine::writePdf(report, target, p.Title());
    } else if (kind == QLatin1String("payorder")) {
        payorders::TFPlatezhkaDocument doc(c, number, templates);
        const reportengine::PreparedReport report = doc.Prepare();
        reportengine::writePdf(report, target, doc.Title());
    } else {
        waybills::TNakladPrinting p(c, templates);
        if (kind == QLatin1String("receipt")) {
            // Both spreadsheet forms print every line of waybill N and write the target file
            // themselves; no writePdf call follows.
            p.SalesReceipt(firm, number, waybills::TNakladPrinting::WholeWaybill(number), target);
        } else if (kind == QLatin1String("waybill")) {
            p.CustomerWaybill(firm, number, waybills::TNakladPrinting::WholeWaybill(number), target);
        } else {
            // Only requisites takes the firm; the internal waybill is printed from its number
            // alone.
            const reportengine::PreparedReport report = kind == QLatin1String("requisites")
                                                            ? p.RequisitesWaybill(firm, number)
                                                            : p.InternalWaybill(number);
            reportengine::writePdf(report, target, p.Title());
        }
    }
    out << QStringLiteral("Документ записан: %1\n").arg(QDir::toNativeSeparators(target));
    return 0;
}

}  // namespace cli
