/*
 * Prints a database's waybill journal as tab-separated text. run() checks the period options,
 * opens the file read-only, loads the staff names, runs the journal query for the period and
 * writes a header and then one line per row.
 */
#include "cli/JournalCommand.h"

#include <QDate>
#include <QHash>

#include "cli/PageCache.h"
#include "db/DbFile.h"
#include "platform/sql/JetDate.h"
#include "waybills/JournalSql.h"

namespace cli {

// The help lists exactly the options and ranges that run() reads.
QString JournalCommand::details() const {
    return QStringLiteral(
        "Печатает журнал накладных так же, как его показывает окно «Журнал накладных»: накладные\n"
        "всех типов за год, месяц или день (без --year - все накладные), по дате и номеру.\n"
        "Первая строка - заголовок, затем по одной строке на накладную через табуляцию: дата и\n"
        "время, номер, тип, проведена ли («да»/«нет»), от кого, кому, ответственное лицо.\n"
        "Приход без поставщика и накладная без отдела в журнал не попадают. База только читается.\n\n"
        "  --year Y   год (100-9999)\n"
        "  --month M  месяц года (1-12), только вместе с --year\n"
        "  --day D    день месяца, только вместе с --month\n");
}

int JournalCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(1, synopsis());
    // A month without a year, or a day without a month, is refused before the file is opened.
    if (args.has(QStringLiteral("month")) && !args.has(QStringLiteral("year")))
        throw EUsage(QStringLiteral("Месяц задается вместе с годом (--year)"));
    if (args.has(QStringLiteral("day")) && !args.has(QStringLiteral("month")))
        throw EUsage(QStringLiteral("День задается вместе с месяцем (--month)"));
    DateNode period;
    // An absent option gives 0, leaving that level of the period open; given values must lie in
    // the ranges shown in the help.
    period.year = int(args.number(QStringLiteral("year"), 0, 100, 9999));
    period.month = int(args.number(QStringLiteral("month"), 0, 1, 12));
    period.day = int(args.number(QStringLiteral("day"), 0, 1, 31));
    // The 1-to-31 range is checked against the actual month, so 31 April, or 29 February in a
    // non-leap year, is refused.
    if (period.day > 0 && !QDate(period.year, period.month, period.day).isValid())
        throw EUsage(QStringLiteral("В этом месяце нет дня %1").arg(period.day));

    sql::ConnectionPtr c = db::DbFile::open(args.positional()[0], db::DbFile::Access::ReadOnly);
    fitPageCacheForReading(*c);
    QHash<qint64, QString> persons;
    // Names are looked up per row from this map; a person id missing from it prints as an empty
    // field.
    for (const QVariantList& row : c->select(QStringLiteral("select idprsn, name from Person")).rows)
        persons.insert(row.value(0).toLongLong(), row.value(1).toString());

    const sql::ResultSet rows = c->select(waybills::journal_sql::Statement(period));
    // Columns are found by name once, before the loop.
    const auto column = [&rows](const char* name) { return rows.columnIndex(QString::fromLatin1(name)); };
    const int data = column("data"), idnakl = column("idnakl"), kind = column("kind"), done = column("done"),
              otkogo = column("otkogo"), komu = column("komu"), idprsn = column("idprsn");
    out << QStringLiteral("дата\t№ накл\tтип\tпроведено\tот кого\tкому\tотв.лицо\n");
    const QString dateFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    sql::JetLocalText dateText(dateFormat);
    // A NULL date gives an empty field. Numeric values are formatted by JetLocalText; anything
    // else is converted through jetToVariant and formatted the same way.
    const auto whenText = [&](const QVariant& stored) {
        if (stored.isNull()) return QString();
        bool number = false;
        const double v = stored.toDouble(&number);
        return number ? dateText(v) : sql::jetToVariant(stored).toDateTime().toString(dateFormat);
    };
    const QString yes = QStringLiteral("да"), no = QStringLiteral("нет");
    // Each line is put together first and written at once: long lists are written field by field
    // noticeably slower.
    QString line;
    for (const QVariantList& row : rows.rows) {
        const QVariant person = row.value(idprsn);
        line.truncate(0);
        line += whenText(row.value(data));
        line += u'\t';
        line += QString::number(row.value(idnakl).toLongLong());
        line += u'\t';
        line += row.value(kind).toString();
        line += u'\t';
        line += row.value(done).toLongLong() != 0 ? yes : no;
        line += u'\t';
        line += row.value(otkogo).toString();
        line += u'\t';
        line += row.value(komu).toString();
        line += u'\t';
        // A waybill with no person leaves the last field empty.
        if (!person.isNull()) line += persons.value(person.toLongLong());
        line += u'\n';
        out << line;
    }
    return 0;
}

}  // namespace cli
