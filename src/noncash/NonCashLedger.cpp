/*
 * Enforces the rules of non-cash invoices on an SQL connection. It creates, deletes, closes and
 * edits invoices, binds sale and return lines of Journal to an invoice, builds invoice text from
 * billed shipments and sums an invoice's balance. Each changing method opens a transaction and
 * reads the invoice through Invoice or RequireOpen inside it. It refuses with ENonCashError when
 * the invoice is missing or closed and commits only after all statements have run. Closing depends
 * on Balance being settled, and deleting depends on the invoice having no payments and no active
 * debt transfers.
 */
#include "noncash/NonCashLedger.h"

#include <QHash>
#include <cmath>
#include <vector>

#include "noncash/NonCashErrors.h"
#include "noncash/NonCashMoney.h"
#include "platform/sql/JetDate.h"

namespace noncash {

namespace {

// Common prefix of the messages about one invoice; callers append what went wrong.
QString invoiceText(int idaccnt) {
    return QStringLiteral("Счет с кодом %1").arg(idaccnt);
}

// Binds the invoice number to :id and converts the unit sum the query returns into a Currency.
Currency sumOf(sql::Connection& c, const QString& jet, int idaccnt) {
    return FromUnits(c.scalar(jet, {{QStringLiteral("id"), idaccnt}}));
}

// Accepts a QDate, a QDateTime, a string in d.M.yyyy form (one-digit day or month allowed) or a
// number taken as a Jet day serial inside the Jet range. A null value passes through as null, so a
// date can be cleared. Any other value, or an unparsable or out-of-range one, throws.
QVariant asDate(const QVariant& value) {
    if (value.isNull()) return {};
    QDate day;
    if (value.typeId() == QMetaType::QDate) day = value.toDate();
    if (value.typeId() == QMetaType::QDateTime) day = value.toDateTime().date();
    if (value.typeId() == QMetaType::QString)
        day = QDate::fromString(value.toString().trimmed(), QStringLiteral("d.M.yyyy"));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong) {
        const double d = value.toDouble();
        if (sql::jetDateInRange(d)) day = sql::jetToDate(d);
    }
    if (!day.isValid())
        throw ENonCashError(QStringLiteral("Неверная дата счета: «%1»").arg(value.toString()));
    return sql::toJetDate(day);
}

}  // namespace

// Compares the absolute value with kSettled, so a small debt and a small overpayment both count as
// settled.
bool TInvoiceBalance::Settled() const {
    const Currency b = Value();
    return (b < Currency() ? -b : b) < kSettled;
}

// A non-positive id returns the default info with exists false and sends no query. done is true
// for any nonzero stored flag.
TInvoiceInfo TNonCashLedger::Invoice(int idaccnt) const {
    TInvoiceInfo info;
    if (idaccnt <= 0) return info;
    const sql::ResultSet rs =
        c_.select(QStringLiteral("select idbuyer, done from Accounts where idaccnt = :id"),
                  {{QStringLiteral("id"), idaccnt}});
    if (rs.isEmpty()) return info;
    info.exists = true;
    info.buyer = rs.rows[0][0].toInt();
    info.done = rs.rows[0][1].toInt() != 0;
    return info;
}

// Returns the invoice's info so callers such as BindLines can use its buyer without reading it a
// second time.
TInvoiceInfo TNonCashLedger::RequireOpen(int idaccnt) const {
    const TInvoiceInfo info = Invoice(idaccnt);
    if (!info.exists) throw ENonCashError(invoiceText(idaccnt) + QStringLiteral(" не найден"));
    if (info.done) throw ENonCashError(invoiceText(idaccnt) + QStringLiteral(" закрыт, изменить его нельзя"));
    return info;
}

// The number is limited to 10 characters. The new id is read with lastInsertId inside the same
// transaction, before the commit.
int TNonCashLedger::NewInvoice(int buyer, const QString& number, const QDate& date) {
    if (buyer <= 0) throw ENonCashError(QStringLiteral("Не выбран покупатель"));
    if (number.size() > 10)
        throw ENonCashError(QStringLiteral("Номер счета длиннее 10 знаков: «%1»").arg(number));
    sql::Transaction tx(c_);
    c_.execute(
        QStringLiteral("insert into Accounts (idbuyer, data, numaccnt, done) values (:b, :d, :n, False)"),
        {{QStringLiteral("b"), buyer},
         {QStringLiteral("d"), sql::toJetDate(date)},
         {QStringLiteral("n"), number}});
    const int id = int(c_.lastInsertId());
    tx.commit();
    return id;
}

// A missing invoice is a silent no-op. A closed or paid invoice, or one in any transfer with
// nonzero idtrans, is refused. Otherwise its Journal lines are unbound back to idaccnt 0, and its
// text, power of attorney, remaining DolgTrans rows and the invoice itself are deleted in that
// order.
void TNonCashLedger::DeleteInvoice(int idaccnt) {
    sql::Transaction tx(c_);
    const TInvoiceInfo info = Invoice(idaccnt);
    if (!info.exists) return;
    if (info.done) throw ENonCashError(invoiceText(idaccnt) + QStringLiteral(" закрыт, удалить его нельзя"));
    const sql::Params id{{QStringLiteral("id"), idaccnt}};
    if (c_.scalar(QStringLiteral("select Count(*) from Payment where idaccnt = :id"), id).toInt() > 0)
        throw ENonCashError(invoiceText(idaccnt) + QStringLiteral(" оплачен: сначала удалите оплаты"));
    if (c_.scalar(
              QStringLiteral("select Count(*) from DolgTrans where (idtrans <> 0) and ((idaccnt = :id) or "
                             "(idacctrans = :id))"),
              id)
            .toInt() > 0)
        throw ENonCashError(invoiceText(idaccnt) +
                            QStringLiteral(" участвует в переносе долга: сначала удалите перенос"));
    c_.execute(QStringLiteral("update Journal set idaccnt = 0 where idaccnt = :id"), id);
    c_.execute(QStringLiteral("delete from AccText where idaccnt = :id"), id);
    c_.execute(QStringLiteral("delete from Doveren where idaccnt = :id"), id);
    c_.execute(QStringLiteral("delete from DolgTrans where idaccnt = :id"), id);
    c_.execute(QStringLiteral("delete from Accounts where idaccnt = :id"), id);
    tx.commit();
}

// Closing a missing or already closed invoice does nothing. An unsettled balance throws with the
// absolute amount: a negative value is labelled as a remainder and a positive one as a debt.
void TNonCashLedger::CloseInvoice(int idaccnt) {
    sql::Transaction tx(c_);
    const TInvoiceInfo info = Invoice(idaccnt);
    if (!info.exists || info.done) return;
    const TInvoiceBalance b = Balance(idaccnt);
    if (!b.Settled()) {
        const Currency v = b.Value();
        throw ENonCashError(
            QStringLiteral("%1 = %2\n\nВыполните перенос на другой счет")
                .arg(v < Currency() ? QStringLiteral("Остаток по счету") : QStringLiteral("Долг по счету"),
                     PointText(v < Currency() ? -v : v)));
    }
    c_.execute(QStringLiteral("update Accounts set done = True where idaccnt = :id"),
               {{QStringLiteral("id"), idaccnt}});
    tx.commit();
}

void TNonCashLedger::SetInvoiceDate(int idaccnt, const QVariant& value) {
    // The value is checked and converted before the transaction starts, so a bad date throws
    // without touching the database.
    const QVariant day = asDate(value);
    sql::Transaction tx(c_);
    RequireOpen(idaccnt);
    c_.execute(QStringLiteral("update Accounts set data = :d where idaccnt = :id"),
               {{QStringLiteral("d"), day}, {QStringLiteral("id"), idaccnt}});
    tx.commit();
}

void TNonCashLedger::SetInvoiceNumber(int idaccnt, const QVariant& value) {
    // The length limit applies after trimming, and an empty number is stored as NULL rather than
    // an empty string.
    const QString number = value.isNull() ? QString() : value.toString().trimmed();
    if (number.size() > 10)
        throw ENonCashError(QStringLiteral("Номер счета длиннее 10 знаков: «%1»").arg(number));
    sql::Transaction tx(c_);
    RequireOpen(idaccnt);
    c_.execute(QStringLiteral("update Accounts set numaccnt = :n where idaccnt = :id"),
               {{QStringLiteral("n"), number.isEmpty() ? QVariant() : QVariant(number)},
                {QStringLiteral("id"), idaccnt}});
    tx.commit();
}

// Binds only lines that are still unbound (idaccnt 0 or NULL) and whose document is of the given
// kind, posted, and issued to the invoice's buyer. The buyer is matched through komu for sales and
// through otkogo for returns. The other ids are skipped without an error, so the returned count
// can be lower than the list size.
int TNonCashLedger::BindLines(int idaccnt, int kind, const QList<int>& idopers) {
    if (idopers.isEmpty()) return 0;
    if (kind != kSaleKind && kind != kReturnKind)
        throw ENonCashError(QStringLiteral("Неверный вид накладной"));
    sql::Transaction tx(c_);
    const TInvoiceInfo info = RequireOpen(idaccnt);
    const QString party = kind == kSaleKind ? QStringLiteral("komu") : QStringLiteral("otkogo");
    // The list is made of integers only; the invoice and the buyer are parameters.
    const int n = c_.execute(
        QStringLiteral("update Journal set idaccnt = :id where idoper in (%1) and ((idaccnt = 0) or "
                       "(IsNull(idaccnt))) and idnakl in (select idnakl from Naklad where (idk = %2) and "
                       "(done = True) and (%3 = :buyer))")
            .arg(IdListText(idopers))
            .arg(kind)
            .arg(party),
        {{QStringLiteral("id"), idaccnt}, {QStringLiteral("buyer"), info.buyer}});
    tx.commit();
    return n;
}

// Unbinds only lines that are bound to this invoice; ids bound elsewhere stay untouched.
int TNonCashLedger::ReleaseLines(int idaccnt, const QList<int>& idopers) {
    if (idopers.isEmpty()) return 0;
    sql::Transaction tx(c_);
    RequireOpen(idaccnt);
    const int n =
        c_.execute(QStringLiteral("update Journal set idaccnt = 0 where idoper in (%1) and (idaccnt = :id)")
                       .arg(IdListText(idopers)),
                   {{QStringLiteral("id"), idaccnt}});
    tx.commit();
    return n;
}

// Non-positive ids are dropped. The query orders rows by invoice, mark, unit and price, so equal
// keys are adjacent and one pass merges them. For example, lines of 3 and 2 of one mark at price
// 10 give one group of 5.
int TNonCashLedger::FillText(const QList<int>& idopers) {
    QList<int> ids;
    for (int id : idopers)
        if (id > 0) ids << id;
    if (ids.isEmpty()) return 0;

    struct Group {
        int idaccnt;
        QString mark;
        QVariant ided;
        double price;
        double amount;
    };
    sql::Transaction tx(c_);
    const sql::ResultSet shipped = c_.select(
        QStringLiteral(
            "select j.idaccnt, g.mark, g.ided, j.price, j.amount from Journal j inner join Goods g on "
            "j.idgoods = g.idgoods where (j.idoper in (%1)) and (j.idaccnt > 0) order by j.idaccnt, "
            "g.mark, g.ided, j.price, j.idoper")
            .arg(IdListText(ids)));
    std::vector<Group> groups;
    for (const QVariantList& r : shipped.rows) {
        const int acc = r[0].toInt();
        const QString mark = r[1].toString();
        const double price = r[3].toDouble();
        if (!groups.empty() && groups.back().idaccnt == acc && groups.back().mark == mark &&
            groups.back().ided == r[2] && groups.back().price == price)
            groups.back().amount += r[4].toDouble();
        else
            groups.push_back({acc, mark, r[2], price, r[4].toDouble()});
    }
    if (groups.empty()) {
        tx.commit();
        return 0;
    }

    // What of each article came back on the same invoice is not billed: first from the line of the
    // same price, the rest from the other lines of that article.
    QList<int> invoices;
    for (const Group& g : groups)
        if (!invoices.contains(g.idaccnt)) invoices << g.idaccnt;
    for (int acc : invoices) {
        const sql::ResultSet returned = c_.select(
            QStringLiteral(
                "select g.mark, j.price, j.amount from (Journal j inner join Naklad n on j.idnakl = "
                "n.idnakl) inner join Goods g on j.idgoods = g.idgoods where (n.idk = 6) and "
                "(j.idaccnt = :id)"),
            {{QStringLiteral("id"), acc}});
        for (const QVariantList& r : returned.rows) {
            double left = r[2].toDouble();
            const QString mark = r[0].toString();
            const double price = r[1].toDouble();
            // Pass 0 takes only from groups with the return's price, and pass 1 from any price.
            // Example: groups at price 10 (amount 5) and 12 (amount 4) with a return of 7 at 10:
            // pass 0 takes 5, pass 1 takes 2 from the price-12 group, which leaves it 2.
            for (int pass = 0; pass < 2 && left > 0; ++pass)
                for (Group& g : groups) {
                    if (left <= 0) break;
                    if (g.idaccnt != acc || g.mark != mark || (pass == 0 && g.price != price)) continue;
                    const double take = std::min(left, g.amount);
                    g.amount -= take;
                    left -= take;
                }
        }
    }

    int added = 0;
    for (const Group& g : groups) {
        // Rounding to four decimals removes floating residue left by the subtractions. Groups at
        // zero or below are not written, and the return value counts only the rows inserted.
        const double amount = std::round(g.amount * 10000) / 10000;
        if (amount <= 0) continue;
        c_.execute(QStringLiteral(
                       "insert into AccText (idaccnt, idgoods, mark, edizm, amount, price) values (:a, 0, "
                       ":m, :e, :q, :p)"),
                   {{QStringLiteral("a"), g.idaccnt},
                    {QStringLiteral("m"), g.mark},
                    {QStringLiteral("e"), g.ided.isNull() ? QVariant(1) : g.ided},
                    {QStringLiteral("q"), amount},
                    {QStringLiteral("p"), QVariant::fromValue(Currency::fromDouble(g.price))}});
        ++added;
    }
    tx.commit();
    return added;
}

void TNonCashLedger::ClearText(int idaccnt) {
    sql::Transaction tx(c_);
    RequireOpen(idaccnt);
    c_.execute(QStringLiteral("delete from AccText where idaccnt = :id"), {{QStringLiteral("id"), idaccnt}});
    tx.commit();
}

// Every part is summed in money units by SQL and then converted. Transfers are weighted by
// idtrans, so rows with idtrans 0 add nothing. Incoming transfers are the rows that target this
// invoice (idacctrans), and outgoing ones are the rows that belong to it (idaccnt).
TInvoiceBalance TNonCashLedger::Balance(int idaccnt) const {
    TInvoiceBalance b;
    const QString lines =
        QStringLiteral(
            "select Sum(%1) from Naklad n inner join Journal j on n.idnakl = j.idnakl where (n.idk "
            "= %2) and (j.idaccnt = :id)")
            .arg(SqlLineUnits(QStringLiteral("j.price"), QStringLiteral("j.amount")));
    b.shipped = sumOf(c_, lines.arg(kSaleKind), idaccnt);
    b.returned = sumOf(c_, lines.arg(kReturnKind), idaccnt);
    b.paid = sumOf(c_,
                   QStringLiteral("select Sum(%1) from Payment where idaccnt = :id")
                       .arg(SqlMoneyUnits(QStringLiteral("suma"))),
                   idaccnt);
    const QString trans = QStringLiteral("select Sum(idtrans * %1) from DolgTrans where %2 = :id")
                              .arg(SqlMoneyUnits(QStringLiteral("suma")));
    b.transIn = sumOf(c_, trans.arg(QStringLiteral("idacctrans")), idaccnt);
    b.transOut = sumOf(c_, trans.arg(QStringLiteral("idaccnt")), idaccnt);
    return b;
}

// The target must exist and be open. The buyer check runs only when the source invoice exists, so
// a missing source passes.
void TNonCashLedger::CheckTransfer(int fromInvoice, int toInvoice) const {
    const TInvoiceInfo to = Invoice(toInvoice);
    if (!to.exists)
        throw ENonCashError(invoiceText(toInvoice) +
                            QStringLiteral(" не найден: перенос на несуществующий счет невозможен"));
    if (to.done)
        throw ENonCashError(invoiceText(toInvoice) +
                            QStringLiteral(" закрыт: перенос на закрытый счет невозможен"));
    const TInvoiceInfo from = Invoice(fromInvoice);
    if (from.exists && from.buyer != to.buyer)
        throw ENonCashError(
            invoiceText(toInvoice) +
            QStringLiteral(" выписан другому покупателю: перенос долга между покупателями невозможен"));
}

}  // namespace noncash
