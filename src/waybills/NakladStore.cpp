/*
 * Reads, creates and deletes waybill headers in Naklad and their lines in Journal, each as a
 * static call on a connection the caller supplies. Require builds on Read by turning a missing row
 * into ENakladRefused. Create takes place and parties from the kind's info. Delete checks the
 * posted flag and then removes both tables inside one transaction.
 */
#include "waybills/NakladStore.h"

#include "platform/sql/JetDate.h"
#include "waybills/NakladKinds.h"

namespace waybills {

namespace {
// Binds the single :idnakl parameter that every statement here uses.
sql::Params number(qint64 idnakl) {
    return {{QStringLiteral("idnakl"), idnakl}};
}
}  // namespace

QString TNakladStore::NotFoundMessage(qint64 idnakl) {
    return QStringLiteral("Накладная № %1 не найдена").arg(idnakl);
}

QString TNakladStore::PostedMessage(qint64 idnakl) {
    return QStringLiteral("Накладная № %1 уже проведена").arg(idnakl);
}

std::optional<WaybillRow> TNakladStore::Read(sql::Connection& c, qint64 idnakl) {
    const sql::ResultSet r = c.select(
        QStringLiteral("select idnakl, data, idk, idow, otkogo, komu, done from Naklad where idnakl=:idnakl"),
        number(idnakl));
    // An unknown number gives nullopt rather than an exception; only the first row is read.
    if (r.isEmpty()) return std::nullopt;
    const QVariantList& row = r.rows.front();
    WaybillRow h;
    // Columns are read by position, so this order must match the select list above.
    h.idnakl = row[0].toLongLong();
    h.data = row[1].toDouble();
    h.idk = row[2].toInt();
    h.idow = row[3].toInt();
    // The two parties stay QVariant so that a Null can still be told apart from an empty value.
    h.otkogo = row[4];
    h.komu = row[5];
    // Any nonzero value of done counts as posted.
    h.done = row[6].toLongLong() != 0;
    return h;
}

WaybillRow TNakladStore::Require(sql::Connection& c, qint64 idnakl) {
    std::optional<WaybillRow> h = Read(c, idnakl);
    if (!h) throw ENakladRefused(NotFoundMessage(idnakl));
    return *h;
}

qint64 TNakladStore::Create(sql::Connection& c, int idk, const QDateTime& date) {
    const NakladKindInfo* k = KindInfo(idk);
    // A kind that KindInfo does not know is refused before anything is inserted.
    if (!k) throw ENakladRefused(QStringLiteral("Неизвестный тип накладной: %1").arg(idk));
    c.execute(QStringLiteral("insert into Naklad(data, idow, otkogo, komu, idk, done, idprsn) "
                             "values(:data, :idow, :otkogo, :komu, :idk, false, 0)"),
              {{QStringLiteral("data"), sql::toJetDateTime(date)},
               {QStringLiteral("idow"), k->idow},
               {QStringLiteral("otkogo"), k->otkogo},
               {QStringLiteral("komu"), k->komu},
               {QStringLiteral("idk"), idk}});
    // The number returned is the one the database assigned to the insert.
    return c.lastInsertId();
}

void TNakladStore::Delete(sql::Connection& c, qint64 idnakl) {
    sql::Transaction t(c);
    // A missing waybill is not refused here: both deletes then simply remove nothing.
    const std::optional<WaybillRow> h = Read(c, idnakl);
    if (h && h->done)
        throw ENakladRefused(QStringLiteral("Накладная № %1 проведена, её нельзя удалить").arg(idnakl));
    // Lines are deleted before their header, and both deletes are inside the transaction.
    c.execute(QStringLiteral("delete * from Journal where idnakl=:idnakl"), number(idnakl));
    c.execute(QStringLiteral("delete * from Naklad where idnakl=:idnakl"), number(idnakl));
    t.commit();
}

}  // namespace waybills
