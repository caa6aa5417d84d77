/*
 * Tests the non-cash ledger in two layers. First the ledger operations run straight against the
 * database: binding and releasing shipment lines on invoices, closing, deleting, building invoice
 * text and checking transfers. Then the provider objects are wired as master and details, with
 * text lines, payments and outgoing transfers linked under the invoice list, and driven through
 * Broker commands as the window would be. Refusals arrive as ENonCashError with a message, or as
 * EAbort on a closed invoice.
 */
#include <gtest/gtest.h>

#include "NonCashFixture.h"
#include "core/Broker.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "noncash/Accounts.h"
#include "noncash/NonCashErrors.h"
#include "noncash/Payments.h"
#include "noncash/Produced.h"
#include "platform/data/Dataset.h"

using namespace noncash;

namespace {

class LedgerTest : public NonCashFixture {
protected:
    // The Journal line's invoice id, which is 0 while the line is unbilled.
    QVariant bound(int idoper) {
        return db.value(QStringLiteral("Journal"), idoper, QStringLiteral("idaccnt"));
    }
    // An invoice's text lines in insertion order. db.rows joins each row's columns with '|'.
    QStringList text(int idaccnt) {
        return db.rows(
            QStringLiteral("select mark, edizm, amount, price from AccText where idaccnt = :a order by id"),
            {{QStringLiteral("a"), idaccnt}});
    }
};

TEST_F(LedgerTest, BindTakesOnlyPostedUnbilledLinesOfTheInvoicesBuyer) {
    const int mine = sale(romashka, 1, 100);
    const int other = sale(vasilek, 1, 100);
    const int unposted = line(2, romashka, tea, 1, 100, false);
    const int returned = giveBack(romashka, 1, 100);
    const int a = invoice(romashka);
    // Of the four lines, only the posted sale of the invoice's own buyer is bound. The returned
    // line does not qualify under kind 2.
    EXPECT_EQ(ledger().BindLines(a, 2, {mine, other, unposted, returned}), 1);
    EXPECT_EQ(bound(mine).toInt(), a);
    EXPECT_EQ(bound(other).toInt(), 0);
    EXPECT_EQ(bound(unposted).toInt(), 0);
    EXPECT_EQ(bound(returned).toInt(), 0);
    // A line already on an invoice stays there.
    const int b = invoice(romashka);
    // A line already billed on invoice a is skipped, so the count is 0 and the line stays on a.
    EXPECT_EQ(ledger().BindLines(b, 2, {mine}), 0);
    EXPECT_EQ(bound(mine).toInt(), a);
    // Released lines come back to the unbilled list of their own buyer.
    EXPECT_EQ(ledger().ReleaseLines(a, {mine}), 1);
    EXPECT_EQ(bound(mine).toInt(), 0);
}

TEST_F(LedgerTest, ClosedOrMissingInvoiceTakesNoLines) {
    const int s = sale(romashka, 1, 100);
    const int a = invoice(romashka);
    // An empty invoice has a zero balance, so it can be closed right away.
    close(a);  // nothing on it: balance 0
    EXPECT_THROW(ledger().BindLines(a, 2, {s}), ENonCashError);
    // Invoice id 999 does not exist and is refused like a closed invoice. Neither attempt binds
    // the line.
    EXPECT_THROW(ledger().BindLines(999, 2, {s}), ENonCashError);
    EXPECT_EQ(bound(s).toInt(), 0);
}

TEST_F(LedgerTest, ClosingRefusedUntilTheBalanceIsZero) {
    const int a = invoice(romashka);
    ledger().BindLines(a, 2, {sale(romashka, 1, 100)});
    pay(a, 60);
    try {
        // 100 billed − 60 paid leaves 40, so closing throws and done stays 0.
        close(a);
        FAIL() << "closed with a debt";
    } catch (const ENonCashError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Долг по счету = 40.00\n\nВыполните перенос на другой счет"));
    }
    EXPECT_EQ(db.value(QStringLiteral("Accounts"), a, QStringLiteral("done")).toInt(), 0);
    // Moving the 40 to another open invoice zeroes the balance and allows closing.
    transfer(a, invoice(romashka), 1, 40);
    close(a);
    EXPECT_NE(db.value(QStringLiteral("Accounts"), a, QStringLiteral("done")).toInt(), 0);
}

TEST_F(LedgerTest, DeletingKeepsMoneyAndReleasesLines) {
    const int a = invoice(romashka);
    const int s = sale(romashka, 1, 100);
    ledger().BindLines(a, 2, {s});
    db.insert(QStringLiteral("AccText"),
              {{QStringLiteral("idaccnt"), a}, {QStringLiteral("mark"), QStringLiteral("Чай")}});
    pay(a, 10);
    // A payment on the invoice blocks deletion.
    EXPECT_THROW(ledger().DeleteInvoice(a), ENonCashError);
    db.conn().execute(QStringLiteral("delete from Payment"));
    const int b = invoice(romashka);
    // An incoming transfer from b also blocks deletion, even after the payment is gone.
    transfer(b, a, 1, 5);
    EXPECT_THROW(ledger().DeleteInvoice(a), ENonCashError);
    db.conn().execute(QStringLiteral("delete from DolgTrans"));
    // Deletion removes the invoice with its text lines and returns the bound sale to the unbilled
    // list.
    ledger().DeleteInvoice(a);
    EXPECT_TRUE(
        db.rows(QStringLiteral("select idaccnt from Accounts where idaccnt = :a"), {{QStringLiteral("a"), a}})
            .isEmpty());
    EXPECT_TRUE(text(a).isEmpty());
    EXPECT_EQ(bound(s).toInt(), 0);
}

TEST_F(LedgerTest, FillingGroupsByNameUnitAndPriceAndBillsWhatWasKept) {
    const int a = invoice(romashka);
    ledger().BindLines(a, 2,
                       {sale(romashka, 2, 100), sale(romashka, 3, 100), sale(romashka, 1, 90),
                        sale(romashka, 4, 50, sugar), sale(romashka, 1, 20, sugar)});
    // Two of the four sugar at 50 came back; the tea was not returned.
    ledger().BindLines(a, 6, {giveBack(romashka, 2, 50, sugar), giveBack(romashka, 1, 20, sugar)});
    QList<int> ids;
    for (const QString& id :
         db.rows(QStringLiteral("select idoper from Journal where idaccnt = :a and idnakl in "
                                "(select idnakl from Naklad where idk = 2)"),
                 {{QStringLiteral("a"), a}}))
        ids << id.toInt();
    // The trailing 0 matches no line and adds nothing.
    ids << 0;
    // Lines with the same name, unit and price are merged, and returns on the invoice are
    // subtracted. Sugar at 50 becomes 4 − 2 = 2, sugar at 20 nets to 0 and is left out, and tea
    // gives 1 at 90 and 5 at 100.
    EXPECT_EQ(ledger().FillText(ids), 3);
    EXPECT_EQ(text(a), (QStringList{QStringLiteral("Сахар|1|2|50"), QStringLiteral("Чай|1|1|90"),
                                    QStringLiteral("Чай|1|5|100")}));
    // Ids of 0 alone produce no text.
    EXPECT_EQ(ledger().FillText({0, 0}), 0);
}

TEST_F(LedgerTest, TransferMustNameAnOpenInvoiceOfTheSameBuyer) {
    const int a = invoice(romashka);
    const int closed = invoice(romashka);
    close(closed);
    const int foreign = invoice(vasilek);
    struct Refusal {
        int target;
        QString text;
    };
    // Each refusal names the target invoice: one that does not exist, one that is closed, and one
    // of another buyer.
    for (const Refusal& r :
         {Refusal{4242,
                  QStringLiteral("Счет с кодом 4242 не найден: перенос на несуществующий счет невозможен")},
          Refusal{closed,
                  QStringLiteral("Счет с кодом %1 закрыт: перенос на закрытый счет невозможен").arg(closed)},
          Refusal{foreign, QStringLiteral("Счет с кодом %1 выписан другому покупателю: перенос долга между "
                                          "покупателями невозможен")
                               .arg(foreign)}}) {
        try {
            ledger().CheckTransfer(a, r.target);
            ADD_FAILURE() << "allowed " << r.target;
        } catch (const ENonCashError& e) {
            EXPECT_EQ(e.message(), r.text);
        }
    }
    // An open invoice of the same buyer passes the check.
    EXPECT_NO_THROW(ledger().CheckTransfer(a, invoice(romashka)));
}

// The data objects on the window's side: the invoice list, the lists linked under it and the commands.
class InvoiceListTest : public NonCashFixture {
protected:
    // Each detail gets its master through SetMaster before it is opened, so it follows the current
    // invoice.
    void SetUp() override {
        NonCashFixture::SetUp();
        accounts = CreateAccountsProv();
        lines = CreateAccTextProv();
        IDataPtr text;
        lines->GetData(text);
        text->SetMaster(accounts);
        payments = CreatePaymntProv();
        IDataPtr pay;
        payments->GetData(pay);
        pay->SetMaster(accounts);
        pay->GetDataSet()->open();
        out = CreateDolgOutProv();
        IDataPtr o;
        out->GetData(o);
        o->SetMaster(accounts);
        o->GetDataSet()->open();
    }
    data::Dataset& cache() { return accounts->Cache(); }
    data::Dataset& textSet() {
        IDataPtr d;
        lines->GetData(d);
        return *d->GetDataSet();
    }
    data::Dataset& paySet() {
        IDataPtr d;
        payments->GetData(d);
        return *d->GetDataSet();
    }
    data::Dataset& outSet() {
        IDataPtr d;
        out->GetData(d);
        return *d->GetDataSet();
    }

    ScriptedDialogsScope dialogs;
    std::shared_ptr<TAccntsProv> accounts;
    std::shared_ptr<TAccnTextProv> lines;
    std::shared_ptr<TPaymntProv> payments;
    IDataProvPtr out;
};

TEST_F(InvoiceListTest, NewInvoiceIsProposedAfterTheLastOne) {
    // Buyer 0 loads no invoices.
    accounts->SetBuyer(0);
    EXPECT_TRUE(cache().isEmpty());
    accounts->SetBuyer(romashka);
    Broker::SendInts(Broker::cmdInvoiceNew, {romashka});
    ASSERT_EQ(cache().recordCount(), 1);
    // With no earlier invoice, the proposed number is "1".
    EXPECT_EQ(cache().value(QStringLiteral("numaccnt")).toString(), QStringLiteral("1"));
    db.conn().execute(
        QStringLiteral("insert into Accounts (idaccnt, idbuyer, data, numaccnt, done) values (57, :b, "
                       "datevalue('31.12.2030'), 'А-7', False)"),
        {{QStringLiteral("b"), romashka}});
    // Reloading makes the inserted invoice 57 current.
    accounts->SetBuyer(romashka);
    EXPECT_EQ(accounts->CurrentInvoice(), 57);
    Broker::SendInts(Broker::cmdInvoiceNew, {romashka});
    // The proposed number is 58, one past the id of invoice 57, not derived from its text "А-7".
    EXPECT_EQ(cache().value(QStringLiteral("numaccnt")).toString(), QStringLiteral("58"));
}

TEST_F(InvoiceListTest, SumFollowsTheLinesAndAClosedInvoiceFreezesEverything) {
    accounts->SetBuyer(romashka);
    Broker::SendInts(Broker::cmdInvoiceNew, {romashka});
    EXPECT_TRUE(cache().value(QStringLiteral("suma")).isNull());
    // After each posted line the invoice sum is set from the line total: 12.5 × 2 = 25, stored as
    // 250000.
    lines->SetOnAfterPost([this](data::Dataset&) { accounts->SetSuma(lines->GetTotal()); });
    Broker::SendCommand(Broker::cmdLineNew);
    textSet().setValue(QStringLiteral("mark"), QStringLiteral("Нет в каталоге"));
    textSet().setValue(QStringLiteral("price"), 12.5);
    textSet().setValue(QStringLiteral("amount"), 2);
    textSet().post();
    // The unit of a new line defaults to 1.
    EXPECT_EQ(textSet().value(QStringLiteral("edizm")).toInt(), 1);
    EXPECT_EQ(Currency::fromVariant(cache().value(QStringLiteral("suma"))), Currency::fromScaled(250000));
    // Delete while typing only cancels the typing.
    Broker::SendCommand(Broker::cmdLineNew);
    // Deleting during an append cancels it, so the posted line stays.
    Broker::SendCommand(Broker::cmdLineDelete);
    EXPECT_EQ(textSet().recordCount(), 1);

    Broker::SendCommand(Broker::cmdLinesClear);
    EXPECT_TRUE(textSet().isEmpty());
    const int a = accounts->CurrentInvoice();
    Broker::SendInts(Broker::cmdInvoiceClose, {a});
    EXPECT_TRUE(accounts->CurrentClosed());
    // Once the invoice is closed, editing the list or appending to any detail aborts.
    EXPECT_THROW(cache().edit(), EAbort);
    EXPECT_THROW(textSet().append(), EAbort);
    EXPECT_THROW(paySet().append(), EAbort);
    EXPECT_THROW(outSet().append(), EAbort);
}

TEST_F(InvoiceListTest, IncompleteTransferIsStoredWithZerosAfterAMessage) {
    accounts->SetBuyer(romashka);
    Broker::SendInts(Broker::cmdInvoiceNew, {romashka});
    Broker::SendCommand(Broker::cmdTransferNew);
    outSet().setValue(QStringLiteral("idtrans"), 1);
    // Only the transfer type is filled. The post shows a warning and still stores the row with
    // zeros.
    outSet().post();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Для успешного переноса все поля должны быть заполнены"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание!"));
    EXPECT_EQ(db.rows(QStringLiteral("select idacctrans, idtrans, suma from DolgTrans")),
              QStringList{QStringLiteral("0|0|0")});
    // A transfer to an invoice that does not exist is refused and nothing is stored.
    Broker::SendCommand(Broker::cmdTransferNew);
    outSet().setValue(QStringLiteral("idtrans"), 1);
    outSet().setValue(QStringLiteral("idacctrans"), 4242);
    outSet().setValue(QStringLiteral("suma"), 40);
    // Target 4242 does not exist, so post throws. Cancel drops the pending row, leaving only the
    // zero row.
    EXPECT_THROW(outSet().post(), ENonCashError);
    outSet().cancel();
    EXPECT_EQ(db.rows(QStringLiteral("select idacctrans from DolgTrans")).size(), 1);
}

TEST_F(InvoiceListTest, PaymentSavedWithoutSumStoresZero) {
    accounts->SetBuyer(romashka);
    Broker::SendInts(Broker::cmdInvoiceNew, {romashka});
    Broker::SendCommand(Broker::cmdPaymentNew);
    // A payment posted without a sum is stored as 0.
    paySet().post();
    EXPECT_EQ(db.rows(QStringLiteral("select suma from Payment")), QStringList{QStringLiteral("0")});
    Broker::SendCommand(Broker::cmdPaymentNew);
    // Deleting a payment that is still being typed only cancels it.
    Broker::SendCommand(Broker::cmdPaymentDelete);
    EXPECT_EQ(paySet().recordCount(), 1);
}

}  // namespace
