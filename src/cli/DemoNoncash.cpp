/*
 * Creates buyers, then a non-cash ledger built from sales and returns already posted in Naklad and
 * Journal. addBuyers inserts Rekvizit rows with special 3. fill reads every such buyer and sorts
 * each buyer's posted lines by date into four quarterly invoices. It creates the invoices through
 * TNonCashLedger, then pays, transfers and closes them, writing Payment, DolgTrans and Doveren
 * rows directly. All of fill runs in one transaction, and it must follow the posting of the
 * history it invoices.
 */
#include "cli/DemoNoncash.h"

#include <QList>
#include <algorithm>
#include <vector>

#include "noncash/NonCashLedger.h"
#include "noncash/NonCashMoney.h"
#include "platform/sql/JetDate.h"

namespace cli {

namespace {

// One quarter's invoice for one buyer. Its date is the earliest line date in the quarter, and id
// stays 0 until the ledger creates the invoice.
struct Invoice {
    int id = 0;
    QDate date;
    QList<int> sales, returns;
};

const char* const kPersons[] = {"Кладовщик Петров И.С.", "Водитель Сидоров А.В.", "Завхоз Иванова Н.П.",
                                "Экспедитор Козлов Д.М."};

// Each entry pairs a short legal form with its full name; addBuyers puts the first in the short
// name and the second in the full name.
const char* const kForms[][2] = {{"ООО", "Общество с ограниченной ответственностью"},
                                 {"АО", "Акционерное общество"},
                                 {"ИП", "Индивидуальный предприниматель"},
                                 {"МБУ", "Муниципальное бюджетное учреждение"}};
const char* const kNames[] = {"Ромашка", "Вектор",    "Берёзка",  "Уют",     "Север", "Надежда",
                              "Волга",   "Калина",    "Меридиан", "Рассвет", "Заря",  "Радуга",
                              "Старт",   "Континент", "Гермес",   "Луч"};

}  // namespace

void DemoNoncash::addBuyers(sql::Connection& c, int count, QRandomGenerator& random) {
    sql::Transaction tx(c);
    for (int i = 0; i < count; ++i) {
        const auto& form = kForms[random.bounded(4)];
        const QString name = QString::fromUtf8(kNames[random.bounded(16)]);
        // The running number i + 1 keeps each short name unique even when form and name repeat.
        const QString nik = QStringLiteral("%1 %2-%3").arg(QString::fromUtf8(form[0]), name).arg(i + 1);
        c.execute(
            QStringLiteral("insert into Rekvizit (name, nik, inn, adr, special) values (:n, :k, :i, :a, 3)"),
            {{QStringLiteral("n"),
              QStringLiteral("%1 «%2-%3»").arg(QString::fromUtf8(form[1]), name).arg(i + 1)},
             {QStringLiteral("k"), nik},
             {QStringLiteral("i"), QString::number(6900000000LL + random.bounded(99999999))},
             {QStringLiteral("a"),
              QStringLiteral("г. Тверь, ул. Трудолюбия, д. %1").arg(1 + random.bounded(120))}});
    }
    tx.commit();
}

DemoNoncash::Summary DemoNoncash::fill(sql::Connection& c, QRandomGenerator& random, const QDate& today) {
    Summary summary;
    noncash::TNonCashLedger ledger(c);
    // bounds[0..4] split the year into four half-open ranges. A line dated in the last ten days
    // matches none of them and stays uninvoiced.
    const QDate yearAgo = today.addMonths(-12);
    // Three closed quarters, one open quarter up to ten days ago, then lines not yet invoiced.
    const QDate bounds[] = {yearAgo, today.addMonths(-9), today.addMonths(-6), today.addMonths(-3),
                            today.addDays(-10)};

    QList<int> buyers;
    for (const QVariantList& r :
         c.select(QStringLiteral("select idr from Rekvizit where special = 3 order by idr")).rows)
        buyers << r[0].toInt();

    // Payment numbers start at 100 to 149 and rise by one for each payment, across all buyers.
    int document = 100 + int(random.bounded(50));
    sql::Transaction tx(c);
    for (int buyer : buyers) {
        // Four slots, one per range in bounds; slot 3 is the open quarter.
        std::vector<Invoice> invoices(4);
        // Sales are matched on the buyer in komu and returns on otkogo. Only done documents count,
        // ordered by date and then by line.
        for (int kind : {noncash::kSaleKind, noncash::kReturnKind}) {
            const sql::ResultSet lines = c.select(
                QStringLiteral(
                    "select j.idoper, n.data from Naklad n inner join Journal j on n.idnakl = j.idnakl "
                    "where (n.idk = %1) and (n.%2 = :b) and (n.done = True) order by n.data, j.idoper")
                    .arg(kind)
                    .arg(kind == noncash::kSaleKind ? QStringLiteral("komu") : QStringLiteral("otkogo")),
                {{QStringLiteral("b"), buyer}});
            for (const QVariantList& r : lines.rows) {
                const QDate day = sql::jetToDate(r[1].toDouble());
                for (int q = 0; q < 4; ++q) {
                    // The ranges are half-open, so a line dated exactly on a bound goes to the
                    // later quarter.
                    if (day < bounds[q] || day >= bounds[q + 1]) continue;
                    Invoice& inv = invoices[size_t(q)];
                    if (!inv.date.isValid() || day < inv.date) inv.date = day;
                    (kind == noncash::kSaleKind ? inv.sales : inv.returns) << r[0].toInt();
                }
            }
        }
        std::vector<Invoice*> made;
        int number = 1;
        for (Invoice& inv : invoices) {
            // A quarter with only returns gets no invoice, and its returns stay unbound. Invoice
            // numbers restart at 1 for each buyer.
            if (inv.sales.isEmpty()) continue;
            inv.id = ledger.NewInvoice(buyer, QString::number(number++), inv.date);
            ledger.BindLines(inv.id, noncash::kSaleKind, inv.sales);
            ledger.BindLines(inv.id, noncash::kReturnKind, inv.returns);
            ledger.FillText(inv.sales);
            made.push_back(&inv);
            ++summary.invoices;
        }
        // Sums that are zero or below are skipped. The payment date is the invoice date plus
        // afterDays, capped at today, so no payment lies in the future.
        const auto pay = [&](const Invoice& inv, Currency sum, int afterDays) {
            if (sum <= Currency()) return;
            const QDate day = std::min(inv.date.addDays(afterDays), today);
            c.execute(
                QStringLiteral("insert into Payment (idaccnt, data, numpp, suma) values (:a, :d, :n, :s)"),
                {{QStringLiteral("a"), inv.id},
                 {QStringLiteral("d"), sql::toJetDate(day)},
                 {QStringLiteral("n"), QString::number(document++)},
                 {QStringLiteral("s"), QVariant::fromValue(sum)}});
            ++summary.payments;
        };
        for (size_t i = 0; i < made.size(); ++i) {
            const Invoice& inv = *made[i];
            const Currency balance = ledger.Balance(inv.id).Value();
            const bool last = i + 1 == made.size();
            // Compares addresses: made holds pointers into invoices, so this is true only for the
            // fourth slot.
            const bool inOpenQuarter = &inv == &invoices[3];
            if (last && inOpenQuarter) {
                // The running invoice: about half paid so far.
                const Currency part = Currency::fromScaled((balance.scaled() / 2 / 10000) * 10000);
                pay(inv, part, 7);
                continue;
            }
            // The last invoice always takes mode 0, so made[i + 1] below is read only when a next
            // invoice exists.
            const int mode = last ? 0 : int(random.bounded(3));
            // A debt or an overpayment of a round sum goes on to the next invoice.
            const Currency carry = Currency::fromScaled(qint64(100 + random.bounded(400)) * 10000);
            // Mode 1 underpays by carry and moves the debt forward with idtrans 1. When the
            // balance does not exceed carry, it falls through to full payment instead.
            if (mode == 1 && balance > carry) {
                pay(inv, balance - carry, 10);
                ledger.CheckTransfer(inv.id, made[i + 1]->id);
                c.execute(
                    QStringLiteral(
                        "insert into DolgTrans (idaccnt, idacctrans, idtrans, suma) values (:a, :t, 1, :s)"),
                    {{QStringLiteral("a"), inv.id},
                     {QStringLiteral("t"), made[i + 1]->id},
                     {QStringLiteral("s"), QVariant::fromValue(carry)}});
                ++summary.transfers;
            } else if (mode == 2) {
                // Mode 2 overpays by carry and moves the overpayment forward with idtrans -1.
                pay(inv, balance + carry, 10);
                ledger.CheckTransfer(inv.id, made[i + 1]->id);
                c.execute(
                    QStringLiteral(
                        "insert into DolgTrans (idaccnt, idacctrans, idtrans, suma) values (:a, :t, -1, :s)"),
                    {{QStringLiteral("a"), inv.id},
                     {QStringLiteral("t"), made[i + 1]->id},
                     {QStringLiteral("s"), QVariant::fromValue(carry)}});
                ++summary.transfers;
            } else {
                const Currency before = ledger.Balance(inv.id).Value();
                pay(inv, before, 12);
            }
            // A balance below zero left by a transfer in is paid back as a transfer too; settle what is left.
            const Currency rest = ledger.Balance(inv.id).Value();
            if (rest > Currency()) pay(inv, rest, 20);
            // Only a settled invoice gets a power-of-attorney row and is closed; an invoice still
            // owing after all payments stays open.
            if (ledger.Balance(inv.id).Settled()) {
                c.execute(
                    QStringLiteral("insert into Doveren (idaccnt, doveren, person) values (:a, :d, :p)"),
                    {{QStringLiteral("a"), inv.id},
                     {QStringLiteral("d"), QStringLiteral("№ %1 от %2")
                                               .arg(20 + random.bounded(80))
                                               .arg(inv.date.toString(QStringLiteral("dd.MM.yyyy")))},
                     {QStringLiteral("p"), QString::fromUtf8(kPersons[random.bounded(4)])}});
                ledger.CloseInvoice(inv.id);
                ++summary.closed;
            }
        }
    }
    tx.commit();
    return summary;
}

}  // namespace cli
