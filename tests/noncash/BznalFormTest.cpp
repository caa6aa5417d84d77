/*
 * Tests the non-cash billing window. The fixture gives buyer romashka three posted sales (1×100,
 * 2×100 and 1×60 of sugar) and one return of 1×60 sugar, then builds the window and creates its
 * providers. Tests call the button handlers directly, answer its dialogs through
 * ScriptedDialogsScope, and read the datasets, the label and edit that show the balance, and the
 * buyer debt from the window's debt summary. The window is always destroyed before the fixture's
 * own teardown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "NonCashFixture.h"
#include "core/Broker.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "noncash/Accounts.h"
#include "noncash/BznDolg.h"
#include "noncash/BznalForm.h"
#include "noncash/BznalGUI.h"
#include "platform/data/Dataset.h"
#include "shared/grid/DBGridEh.h"

using namespace noncash;

namespace {

// The window on a shop whose first buyer "ООО Ромашка" has three posted sales and a return.
class BznalFormTest : public NonCashFixture {
protected:
    void SetUp() override {
        NonCashFixture::SetUp();
        s1 = sale(romashka, 1, 100);
        s2 = sale(romashka, 2, 100);
        s3 = sale(romashka, 1, 60, sugar);
        r1 = giveBack(romashka, 1, 60, sugar);
        // Built after the sales so that its first load already sees them. CreateProviders must run
        // before the window is used.
        window = std::make_unique<TfrmBznal>(nullptr);
        window->CreateProviders();
    }
    void TearDown() override {
        // The window is released first, while the fixture's database still exists.
        window.reset();
        NonCashFixture::TearDown();
    }
    TfrmBznal& w() { return *window; }
    // Selects each row by number, which is how the transfer button learns which lines to take.
    void selectAll(TDBGridEh* grid) {
        for (int row = 0; row < grid->dataset()->recordCount(); ++row) grid->selectRowNumber(row);
    }
    // Joins the balance label and the trimmed amount with '|', so one comparison checks both.
    QString balanceText() { return w().lbDolg->text() + QLatin1Char('|') + w().edtDolg->text().trimmed(); }
    // Reads romashka's debt from the same summary the window displays.
    Currency debt() { return w().GUIListener()->DolgListener()->GetDolg()->DebtOf(romashka); }

    TempSettings settings;
    ScriptedDialogsScope dialogs;
    int s1 = 0, s2 = 0, s3 = 0, r1 = 0;
    std::unique_ptr<TfrmBznal> window;
};

TEST_F(BznalFormTest, OpensOnTheFirstBuyerWithItsUnbilledLines) {
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Безнал"));
    // Buyers are ordered by short name, so the window opens on "Василек" before any buyer is
    // picked.
    EXPECT_EQ(w().tbxcmbxBuyer->currentText(), QStringLiteral("Василек"));  // short-name order
    ASSERT_TRUE(w().SelectBuyer(romashka));
    EXPECT_EQ(w().RawProd()->recordCount(), 3);
    EXPECT_EQ(w().RawVzvrt()->recordCount(), 1);
    // Total of the three unbilled sales: 100 + 200 + 60 = 360.
    EXPECT_EQ(w().grvwRawProd->footerText(w().grvwRawProd->columnOfField(QStringLiteral("onsum"))),
              QStringLiteral("360,00"));
    // No invoice: every editing button but "Новый" of the invoices is off.
    EXPECT_TRUE(w().btnAccNew->isEnabled());
    for (QPushButton* b :
         {w().btnPaymnNew, w().btnAccDone, w().btnTrans, w().btnAccDel, w().btnDolgNew, w().btnAccTextNew})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(BznalFormTest, ABookkeepersDayFromShipmentsToAClosedInvoice) {
    ASSERT_TRUE(w().SelectBuyer(romashka));
    w().tbxtmDolgClick();
    EXPECT_EQ(w().pgcntrlRawProdcd->currentWidget(), w().tbshtDolg);
    // Debt is counted in ten-thousandths: 3000000 is 300.00.
    EXPECT_EQ(debt(), Currency::fromScaled(3000000));  // 360 shipped − 60 returned

    w().btnAccNewClick();
    ASSERT_EQ(w().Accounts()->Cache().recordCount(), 1);
    const int a = w().CurrentInvoice();
    EXPECT_TRUE(w().btnTrans->isEnabled());

    // Nothing selected among several rows: a warning.
    w().grvwRawProd->clearRowSelection();
    w().btnTransClick();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Выберите строки"));
    selectAll(w().grvwRawProd);
    w().btnTransClick();
    EXPECT_EQ(w().RawProd()->recordCount(), 0);
    EXPECT_EQ(w().Prodcd()->recordCount(), 3);
    EXPECT_EQ(w().pgcntrlAccntBottm->currentWidget(), w().tbshtProdcd);
    // The one returned line is taken without selecting it.
    w().btnRwVzvTransClick();
    EXPECT_EQ(w().Vozvrt()->recordCount(), 1);
    // The invoice balance is 360 shipped − 60 returned = 300.00.
    EXPECT_EQ(balanceText(), QStringLiteral("Долг по счету|300.00"));
    EXPECT_EQ(debt(), Currency::fromScaled(3000000));

    // The sugar was partly returned (1 of 1 here: fully), the tea is billed in one line of 3.
    w().btnAccTxtCreateClick();
    EXPECT_EQ(w().Lines()->recordCount(), 1);
    EXPECT_EQ(Currency::fromVariant(w().Accounts()->Cache().value(QStringLiteral("suma"))),
              Currency::fromScaled(3000000));

    // Closing is refused while the balance is not 0.00.
    dialogs->clear();
    w().btnAccDoneClick();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text,
              QStringLiteral("Долг по счету =   300.00\n\nВыполните перенос на другой счет"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание!"));

    // A payment of 250 and a transfer of the remaining 50 to a second invoice.
    w().btnPaymnNewClick();
    w().Payments()->setValue(QStringLiteral("suma"), 250);
    w().Payments()->post();
    // 300 − 250 paid leaves 50, on the invoice and in the buyer debt alike.
    EXPECT_EQ(balanceText(), QStringLiteral("Долг по счету|50.00"));
    EXPECT_EQ(debt(), Currency::fromScaled(500000));
    w().btnAccNewClick();
    const int b = w().CurrentInvoice();
    ASSERT_NE(a, b);
    // The new invoice became current, so the first one is located again before its transfer is
    // entered.
    ASSERT_TRUE(w().Accounts()->Cache().locate(QStringLiteral("idaccnt"), a));
    w().btnDolgNewClick();
    EXPECT_EQ(w().pgcntrlAccntBottm->currentWidget(), w().tbshtBalance);
    // Transfers the 50 of invoice a to invoice b. This zeroes a's balance but not the buyer debt.
    w().DolgOut()->setValue(QStringLiteral("idtrans"), 1);
    w().DolgOut()->setValue(QStringLiteral("idacctrans"), b);
    w().DolgOut()->setValue(QStringLiteral("suma"), 50);
    w().DolgOut()->post();
    EXPECT_EQ(balanceText(), QStringLiteral("Долг по счету|0.00"));
    EXPECT_EQ(debt(), Currency::fromScaled(500000));  // the debt moved, it did not vanish

    dialogs->clear();
    // The scripted Ok answers the confirmation that closing asks for.
    dialogs->queueAnswer(ui::Ok);
    w().btnAccDoneClick();
    EXPECT_TRUE(w().CurrentInvoiceClosed());
    EXPECT_FALSE(w().btnPaymnNew->isEnabled());
    EXPECT_EQ(debt(), Currency::fromScaled(500000));  // the 50 now owed on the second invoice
    ASSERT_TRUE(w().Accounts()->Cache().locate(QStringLiteral("idaccnt"), b));
    // Invoice b now carries the incoming transfer, so its balance is the 50 moved from a.
    EXPECT_EQ(w().DolgIn()->recordCount(), 1);
    EXPECT_EQ(balanceText(), QStringLiteral("Долг по счету|50.00"));
}

TEST_F(BznalFormTest, PostedSaleUpdatesTheOpenWindowAndTheDebtOfTheRightBuyer) {
    // Two buyers share the short name: the one shown keeps its own debt.
    db.conn().execute(QStringLiteral("update Rekvizit set nik = 'ООО Ромашка' where idr = :id"),
                      {{QStringLiteral("id"), vasilek}});
    // Recreated so that the renamed short name is read when the buyer list loads.
    window = std::make_unique<TfrmBznal>(nullptr);
    window->CreateProviders();
    ASSERT_TRUE(w().SelectBuyer(romashka));
    w().tbxtmDolgClick();
    sale(romashka, 1, 40);
    sale(vasilek, 1, 1000);
    // The posted-sale command makes the open window reload. Only romashka's 40 is added (300 + 40
    // = 340); vasilek's 1000 is not, despite the shared short name.
    Broker::SendCommand(Broker::cmdSalePosted);
    EXPECT_EQ(w().RawProd()->recordCount(), 4);
    EXPECT_EQ(debt(), Currency::fromScaled(3400000));
}

TEST_F(BznalFormTest, OpensAgainOnTheBuyerShownLast) {
    ASSERT_TRUE(w().SelectBuyer(romashka));
    // A new window with no SelectBuyer call still opens on the buyer the previous window showed
    // last.
    window = std::make_unique<TfrmBznal>(nullptr);
    window->CreateProviders();
    EXPECT_EQ(w().CurrentBuyer(), romashka);
    EXPECT_EQ(w().RawProd()->recordCount(), 3);
}

}  // namespace
