/*
 * Checks the buyer-debt summary against a table of ledger states. Each case builds one state
 * through the fixture and gives the expected debt of romashka and vasilek in ten-thousandths. The
 * summary's full load, its per-buyer refresh and its table row must all agree. Separate tests
 * check that LineSum and the SQL built by SqlLineUnits round the same products identically, and
 * test IdListText.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NonCashFixture.h"
#include "fixtures/CaseName.h"
#include "noncash/BznDolg.h"
#include "noncash/NonCashMoney.h"

using namespace noncash;

namespace {

// One way the ledger of the buyer "ООО Ромашка" can stand, and the debt the summary must show for it.
struct DebtCase {
    std::string name;
    // Builds the ledger state on the fixture before the summary is created.
    std::function<void(NonCashFixture&)> build;
    qint64 romashka;  // ten-thousandths
    // Defaults to 0, so most cases only check that romashka's movements do not leak to vasilek.
    qint64 vasilek = 0;
};

class DebtTest : public NonCashFixture, public ::testing::WithParamInterface<DebtCase> {};

// Rounds half away from zero to ten-thousandths, e.g. k(500) = 5000000 and k(-1.23456) = -12346.
constexpr qint64 k(double money) {
    return qint64(money * 10000 + (money < 0 ? -0.5 : 0.5));
}

TEST_P(DebtTest, SummaryShowsTheDebt) {
    const DebtCase& c = GetParam();
    c.build(*this);
    const auto summary = CreateBznDolg();
    EXPECT_EQ(summary->DebtOf(romashka).scaled(), c.romashka);
    EXPECT_EQ(summary->DebtOf(vasilek).scaled(), c.vasilek);
    // The per-buyer refresh after a posting gives the same figure as the full load.
    summary->RefreshBuyer(romashka);
    EXPECT_EQ(summary->DebtOf(romashka).scaled(), c.romashka);
    const int row = summary->Table().findRow(QStringLiteral("idbyr"), {romashka});
    ASSERT_GE(row, 0);
    // Column 2 of the summary table holds the same debt that DebtOf reports.
    EXPECT_EQ(Currency::fromVariant(summary->Table().valueAt(row, 2)).scaled(), c.romashka);
}

INSTANTIATE_TEST_SUITE_P(
    Formula, DebtTest,
    ::testing::Values(DebtCase{"unbilled shipments are owed",
                               [](NonCashFixture& f) { f.sale(f.romashka, 5, 100); }, k(500)},
                      DebtCase{"binding leaves the debt",
                               [](NonCashFixture& f) {
                                   // Binding a sale to an invoice moves it from unbilled to billed
                                   // but leaves the debt at 5×100 = 500.
                                   const int s = f.sale(f.romashka, 5, 100);
                                   f.ledger().BindLines(f.invoice(f.romashka), 2, {s});
                               },
                               k(500)},
                      DebtCase{"payment lowers the debt",
                               [](NonCashFixture& f) {
                                   const int s = f.sale(f.romashka, 5, 100);
                                   const int a = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {s});
                                   f.pay(a, 200);
                               },
                               k(300)},
                      DebtCase{"closing removes the invoice's figures",
                               [](NonCashFixture& f) {
                                   // The fully paid invoice is closed and drops out, so only the
                                   // later 70 remains.
                                   const int s = f.sale(f.romashka, 5, 100);
                                   const int a = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {s});
                                   f.pay(a, 500);
                                   f.close(a);
                                   f.sale(f.romashka, 1, 70);
                               },
                               k(70)},
                      DebtCase{"posted return not yet invoiced lowers the debt",
                               [](NonCashFixture& f) {
                                   f.sale(f.romashka, 5, 100);
                                   f.giveBack(f.romashka, 1, 100);
                               },
                               k(400)},
                      DebtCase{"return billed on an open invoice lowers the debt",
                               [](NonCashFixture& f) {
                                   const int s = f.sale(f.romashka, 5, 100);
                                   const int r = f.giveBack(f.romashka, 2, 100);
                                   const int a = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {s});
                                   f.ledger().BindLines(a, 6, {r});
                               },
                               k(300)},
                      DebtCase{"debt transfer between two open invoices leaves the debt",
                               [](NonCashFixture& f) {
                                   // 100 billed on a − 60 paid leaves 40, which moves to b, so the
                                   // total stays 40.
                                   const int a = f.invoice(f.romashka), b = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {f.sale(f.romashka, 1, 100)});
                                   f.pay(a, 60);
                                   f.transfer(a, b, 1, 40);
                               },
                               k(40)},
                      DebtCase{"remainder transfer between two open invoices leaves the debt",
                               [](NonCashFixture& f) {
                                   // Invoice a is overpaid by 15 (100 − 115) and hands it to b,
                                   // and the total stays 100 + 50 − 115 = 35.
                                   const int a = f.invoice(f.romashka), b = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {f.sale(f.romashka, 1, 100)});
                                   f.ledger().BindLines(b, 2, {f.sale(f.romashka, 1, 50)});
                                   f.pay(a, 115);
                                   f.transfer(a, b, -1, 15);
                               },
                               k(35)},
                      DebtCase{"transfer from a closed invoice counts on the open one",
                               [](NonCashFixture& f) {
                                   // Closing a removes its figures, but the 40 moved out is still
                                   // counted on open invoice b.
                                   const int a = f.invoice(f.romashka), b = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {f.sale(f.romashka, 1, 100)});
                                   f.pay(a, 60);
                                   f.transfer(a, b, 1, 40);
                                   f.close(a);
                               },
                               k(40)},
                      DebtCase{"incomplete transfer saved with zeros has no effect",
                               [](NonCashFixture& f) {
                                   const int a = f.invoice(f.romashka);
                                   f.ledger().BindLines(a, 2, {f.sale(f.romashka, 1, 100)});
                                   // A transfer row of all zeros changes nothing, so the bound 100
                                   // stays owed.
                                   f.transfer(a, 0, 0, 0);
                               },
                               k(100)},
                      DebtCase{"buyer with no movements owes nothing", [](NonCashFixture&) {}, 0},
                      DebtCase{"two buyers of one short name keep their own debts",
                               [](NonCashFixture& f) {
                                   // Gives vasilek romashka's short name, so the debts must be
                                   // kept apart by buyer id.
                                   f.db.conn().execute(
                                       QStringLiteral(
                                           "update Rekvizit set nik = 'ООО Ромашка' where idr = :id"),
                                       {{QStringLiteral("id"), f.vasilek}});
                                   f.sale(f.romashka, 1, 100);
                                   f.sale(f.vasilek, 2, 100);
                               },
                               k(100), k(200)},
                      DebtCase{"unposted sale is not owed",
                               [](NonCashFixture& f) { f.line(2, f.romashka, f.tea, 5, 100, false); }, 0},
                      DebtCase{"kopecks add up exactly",
                               [](NonCashFixture& f) {
                                   // Ten sales of 3×0.1 sum to exactly 30000, and 0.125×12.35 =
                                   // 1.54375 gives 15438, so the total is 45438.
                                   for (int i = 0; i < 10; ++i) f.sale(f.romashka, 3, 0.1);
                                   f.sale(f.romashka, 0.125, 12.35);
                               },
                               k(3) + 15438}),
    CaseName());

// Line money made here and in a statement agree to the ten-thousandth, also where the product has
// a fifth decimal.
struct SumCase {
    const char* name;
    double price, amount;
    qint64 expected;
};
class LineSumTest : public NonCashFixture, public ::testing::WithParamInterface<SumCase> {};

// Prints price and amount with 17 significant digits, so the SQL evaluates the same doubles the
// program used.
TEST_P(LineSumTest, ProgramAndStatementAgree) {
    const SumCase& c = GetParam();
    EXPECT_EQ(LineSum(c.price, c.amount).scaled(), c.expected);
    const QVariant units = db.conn().scalar(
        QStringLiteral("select %1 from Version")
            .arg(SqlLineUnits(QString::number(c.price, 'g', 17), QString::number(c.amount, 'g', 17))));
    // The database result is the same whole number of ten-thousandths as LineSum.
    EXPECT_EQ(units.toLongLong(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Money, LineSumTest,
                         ::testing::Values(SumCase{"tenth times three", 0.1, 3, 3000},
                                           SumCase{"half up to even", 12.35, 0.125, 15438},
                                           SumCase{"half down to even", 0.25, 0.125, 312},
                                           SumCase{"large line", 19999.99, 1000.5, 200099899950},
                                           SumCase{"null amount", 10, 0, 0}),
                         CaseName());

TEST(IdListText, EveryIdFollowedByAComma) {
    // A comma follows every id, the last one included, and an empty list gives an empty string.
    EXPECT_EQ(IdListText({101, 102, 103}), QStringLiteral("101,102,103,"));
    EXPECT_EQ(IdListText({}), QString());
}

}  // namespace
