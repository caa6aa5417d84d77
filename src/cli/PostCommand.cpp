/*
 * Posts one waybill through TNakladPosting with unattended answers, then prints the resulting
 * stock of each of its articles. run parses the number and rejects an already posted waybill. It
 * sizes the page cache from the waybill's line count and then posts. A NotConfirmed outcome
 * (incomplete receipt lines without --allow-incomplete) becomes an error that names the flag. Any
 * outcome other than Posted becomes an error carrying the posting's message. After a successful
 * post, Journal and Goods are read back to show the new stocks.
 */
#include "cli/PostCommand.h"

#include <QSet>

#include "cli/PageCache.h"
#include "db/DbFile.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladPosting.h"

namespace cli {

QString PostCommand::details() const {
    return QStringLiteral(
        "Проводит накладную с номером N так же, как кнопка «Проводка» окна накладной, отвечая «да» на\n"
        "оба вопроса: остатки товаров меняются в одной транзакции, строки получают остаток и время\n"
        "проводки, накладная отмечается проведенной; приход записывает новые цены для ценников.\n"
        "Печатает строку заголовка и по одной строке на каждый товар накладной через табуляцию:\n"
        "код товара, его новый остаток в отделе накладной и остаток, записанный в строку (frest);\n"
        "у переброски - еще остаток в другом отделе. Проведенная или несуществующая накладная,\n"
        "незаполненная шапка или ошибка проводки - сообщение и код выхода 1; база не меняется.\n"
        "Тип, место хранения, количества и цены, которые не являются числами нужного вида, - то же.\n\n"
        "  --allow-incomplete  провести приход, в строках которого нет количества или цены (цены\n"
        "                      каталога у таких товаров остаются прежними); без него такой приход\n"
        "                      не проводится, а строки перечисляются в сообщении\n");
}

int PostCommand::run(const CommandArgs& args, QTextStream& out) {
    args.requirePositional(2, synopsis());
    bool ok = false;
    // The second positional must parse completely as an integer above zero; "12a", "0" and "-3"
    // all give EUsage.
    const qint64 idnakl = args.positional()[1].toLongLong(&ok);
    if (!ok || idnakl <= 0)
        throw EUsage(QStringLiteral("Номер накладной должен быть целым положительным числом: %1")
                         .arg(args.positional()[1]));
    sql::ConnectionPtr c = db::DbFile::open(args.positional()[0]);

    const waybills::WaybillRow before = waybills::TNakladStore::Require(*c, idnakl);
    if (before.done) throw Exception(waybills::TNakladStore::PostedMessage(idnakl));
    // The cache is sized from the waybill's line count: 300 lines give 4800 KiB, while 10 lines
    // give 160, which is raised to the 2048 KiB floor.
    fitPageCacheForPosting(*c, c->scalar(QStringLiteral("select count(*) from Journal where idnakl=:idnakl"),
                                         {{QStringLiteral("idnakl"), idnakl}})
                                   .toLongLong());
    waybills::TUnattendedPosting answers;
    // Without the flag, incomplete receipt lines are left unconfirmed and the post ends as
    // NotConfirmed below.
    answers.postIncompleteLines = args.has(QStringLiteral("allow-incomplete"));
    const waybills::TNakladPosting::Result r = waybills::TNakladPosting(*c, answers).Post(idnakl);
    if (r.outcome == waybills::TNakladPosting::Outcome::NotConfirmed) {
        QString text = r.message;
        // The question addressed to the window's user is cut from the message, and the flag that
        // would post anyway is suggested in its place.
        text.remove(QStringLiteral(" Проводить накладную?"));
        throw Exception(text +
                        QStringLiteral("\nНакладная не проведена. Чтобы провести её так, добавьте параметр "
                                       "--allow-incomplete."));
    }
    if (r.outcome != waybills::TNakladPosting::Outcome::Posted) throw Exception(r.message);

    const int place = r.header.idow;
    const bool transfer = r.header.idk == waybills::kTransfer;
    const int other = waybills::OtherPlace(place);
    // The stock column is chosen by the waybill's place: idow 1 reads g.rest1. A transfer adds the
    // column of the other place given by OtherPlace.
    QString sql = QStringLiteral("select j.idgoods, g.rest%1, j.frest").arg(place);
    if (transfer) sql += QStringLiteral(", g.rest%1").arg(other);
    sql += QStringLiteral(
        " from Journal j inner join Goods g on g.idgoods=j.idgoods where j.idnakl=:idnakl order by j.idoper");
    const sql::ResultSet rows = c->select(sql, {{QStringLiteral("idnakl"), idnakl}});

    out << QStringLiteral("idgoods\trest%1\tfrest").arg(place);
    if (transfer) out << QStringLiteral("\trest%1").arg(other);
    out << '\n';
    auto number = [](const QVariant& v) {
        return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
    };
    // An article on several lines of the waybill is printed once, with the frest of its first line
    // in idoper order; the Goods stock is the same on every one of its lines.
    QSet<qint64> shown;
    for (const QVariantList& row : rows.rows) {
        if (shown.contains(row[0].toLongLong())) continue;
        shown.insert(row[0].toLongLong());
        out << row[0].toLongLong() << '\t' << number(row[1]) << '\t' << number(row[2]);
        if (transfer) out << '\t' << number(row[3]);
        out << '\n';
    }
    // A posting that succeeded may still carry a message; it is printed after the table as a
    // warning, and the exit code stays 0.
    if (!r.message.isEmpty()) out << QStringLiteral("Предупреждение: %1\n").arg(r.message);
    return 0;
}

}  // namespace cli
