/*
 * Checks the SQL behind the waybill journal: which rows a period picks, the exact text of the
 * period condition, how each kind names its parties, and which waybills are never listed. Each
 * test writes waybills through the fixture's database, runs journal_sql::Statement for a DateNode,
 * and reads back idnakl or the kind and party columns. The period tests compare readable names
 * given to waybill numbers, so a failure shows which edge was crossed rather than a bare number.
 */
#include "JournalFixture.h"
#include "core/CommonFunctions.h"
#include "fixtures/CaseName.h"

using namespace waybills;

namespace {

// ---------------------------------------------------------------- periods

struct PeriodCase {
    const char* name;
    DateNode period;
    QStringList listed;  // names of the waybills below, in the journal's order
};

// Waybills at the edges of the periods: the last afternoon of a leap February and of a year, and
// the first midnight after each.
class JournalPeriodTest : public JournalFixture, public ::testing::WithParamInterface<PeriodCase> {
protected:
    // The base SetUp adds the supplier and buyer requisites, so this database starts the same as
    // in the other journal tests.
    void SetUp() override {
        JournalFixture::SetUp();
        // Written out of order: the journal orders by date.
        names.insert(saleAt(at(2009, 1, 1)), QStringLiteral("newYear"));
        // At 14:30 on 29 February 2008 this sale falls in both the February period and the
        // leap-day period. The 1 March midnight sale below must land in March only, which shows
        // that the end bound is exclusive.
        names.insert(saleAt(at(2008, 2, 29, 14, 30)), QStringLiteral("leapDay"));
        names.insert(saleAt(at(2008, 12, 31, 14, 30)), QStringLiteral("yearEnd"));
        names.insert(saleAt(at(2008, 3, 1)), QStringLiteral("march"));
        // At 23:59 on 31 January this sale still belongs to January, because a period runs up to
        // the start of the next one and not beyond it.
        names.insert(saleAt(at(2008, 1, 31, 23, 59)), QStringLiteral("january"));
    }
    // Maps each listed idnakl back to its name. An unknown number maps to an empty string, so a
    // stray waybill shows up as an empty entry instead of being dropped.
    QStringList listedNames(const DateNode& period) const {
        QStringList out;
        for (const QString& n : listed(period)) out << names.value(n.toLongLong());
        return out;
    }
    // Holds each waybill number with its readable name, filled in SetUp.
    QHash<qint64, QString> names;
};

TEST_P(JournalPeriodTest, ListsTheWaybillsFromTheStartOfThePeriodUpToTheNextOne) {
    EXPECT_EQ(listedNames(GetParam().period), GetParam().listed);
}

// Each case picks a year, month or day node, and the empty node stands for no period at all.
// EmptyDay, 28 February, finds nothing because the leap-day sale is on the 29th.
INSTANTIATE_TEST_SUITE_P(
    Nodes, JournalPeriodTest,
    ::testing::Values(
        PeriodCase{"February2008", {2008, 2}, {"leapDay"}},
        PeriodCase{"LeapDay2008", {2008, 2, 29}, {"leapDay"}}, PeriodCase{"March2008", {2008, 3}, {"march"}},
        PeriodCase{"FirstOfMarch2008", {2008, 3, 1}, {"march"}},
        PeriodCase{"January2008", {2008, 1}, {"january"}},
        PeriodCase{"December2008", {2008, 12}, {"yearEnd"}},
        PeriodCase{"LastDayOf2008", {2008, 12, 31}, {"yearEnd"}},
        PeriodCase{"Year2008", {2008}, {"january", "leapDay", "march", "yearEnd"}},
        PeriodCase{"Year2009", {2009}, {"newYear"}}, PeriodCase{"January2009", {2009, 1}, {"newYear"}},
        PeriodCase{"FirstOf2009", {2009, 1, 1}, {"newYear"}}, PeriodCase{"EmptyDay", {2008, 2, 28}, {}},
        PeriodCase{"NoNode", {}, {"january", "leapDay", "march", "yearEnd", "newYear"}}),
    CaseName());

// The condition is compared as exact text, spacing included. A month runs from its first day to
// the first day of the next, so December 2008 ends at 01.01.2009 and 29.02.2008 ends at
// 01.03.2008. Day and month are always written with two digits.
TEST(JournalPeriodText, DatesAreLiteralsOfThePeriodsNumbers) {
    EXPECT_EQ(journal_sql::PeriodCondition({2008, 12}),
              " and ((Naklad.data >=datevalue('01.12.2008')) and (Naklad.data <datevalue('01.01.2009')))");
    EXPECT_EQ(journal_sql::PeriodCondition({2008, 2, 29}),
              " and ((Naklad.data >=datevalue('29.02.2008')) and (Naklad.data <datevalue('01.03.2008')))");
    EXPECT_EQ(journal_sql::PeriodCondition({2008}),
              " and ((Naklad.data>=datevalue('01.01.2008')) and (Naklad.data <datevalue('01.01.2009')))");
    // No node gives no condition, so the statement is left unrestricted.
    EXPECT_EQ(journal_sql::PeriodCondition({}), "");
    EXPECT_EQ(MonthName(2), "Февраль");
    // A month number outside the twelve months yields the fallback text instead of a name.
    EXPECT_EQ(MonthName(13), "нет данных");
}

// ---------------------------------------------------------------- counterparties of each kind

using JournalListTest = JournalFixture;

// Says which party a case puts in otkogo or komu. None stores 0.
enum Party { None, Supplier, Buyer, Shop, Warehouse };

struct PartiesCase {
    const char* name;
    int idk;
    Party otkogo, komu;
    const char* kind;
    const char* from;  // "<null>" for Null
    const char* to;
};

class JournalPartiesTest : public JournalFixture, public ::testing::WithParamInterface<PartiesCase> {
protected:
    // Returns the value stored in the waybill for a Party: the requisites ids made in SetUp, the
    // place constants as int, or 0 for None.
    QVariant id(Party p) const {
        switch (p) {
            case Supplier:
                return supplier;
            case Buyer:
                return buyer;
            case Shop:
                return int(kShop);
            case Warehouse:
                return int(kWarehouse);
            case None:
                break;
        }
        return 0;
    }
};

// Writes one waybill of the case's kind on 5 May 2008. It then reads back the kind text and both
// party columns for that day.
TEST_P(JournalPartiesTest, ShowsTheNamesOfTheKindsParties) {
    const PartiesCase& c = GetParam();
    db.addWaybill(
        {.data = at(2008, 5, 5), .idow = kShop, .otkogo = id(c.otkogo), .komu = id(c.komu), .idk = c.idk});
    const sql::ResultSet rows = db.conn().select(journal_sql::Statement({2008, 5, 5}));
    // This stops the test before value(0, ...) could read a row that is not there.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, "kind").toString(), QString::fromUtf8(c.kind));
    // Turns Null into the marker "<null>" so it can be told apart from an empty name.
    const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); };
    EXPECT_EQ(text(rows.value(0, "otkogo")), QString::fromUtf8(c.from));
    EXPECT_EQ(text(rows.value(0, "komu")), QString::fromUtf8(c.to));
}

// The same stored 0 reads differently by kind. It is retail for a sale, but Null for stocktaking,
// correction, write-off and a return to no supplier. Place constants read as the shop and
// warehouse names, and requisites ids read as their names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JournalPartiesTest,
    ::testing::Values(
        PartiesCase{"ReceiptFromSupplier", kReceipt, Supplier, Shop, "Приход", "Оптторг", "Магазин"},
        PartiesCase{"RetailSale", kSale, Shop, None, "Продажа", "Магазин", "Розница"},
        PartiesCase{"SaleToBuyer", kSale, Warehouse, Buyer, "Продажа", "Склад", "Иванов"},
        PartiesCase{"Stocktaking", kStocktaking, Warehouse, None, "Переучет", "Склад", "<null>"},
        PartiesCase{"Correction", kCorrection, Shop, None, "Исправление", "Магазин", "<null>"},
        PartiesCase{"Transfer", kTransfer, Warehouse, Shop, "Переброска", "Склад", "Магазин"},
        PartiesCase{"ReturnFromBuyer", kCustomerReturn, Buyer, Shop, "Возврат", "Иванов", "Магазин"},
        PartiesCase{"ReturnWithoutBuyer", kCustomerReturn, None, Warehouse, "Возврат", "<null>", "Склад"},
        PartiesCase{"WriteOff", kWriteOff, Shop, None, "Брак", "Магазин", "<null>"},
        PartiesCase{"ReturnToSupplier", kSupplierReturn, Warehouse, Supplier, "Возврат поставщику", "Склад",
                    "Оптторг"},
        PartiesCase{"ReturnToNoSupplier", kSupplierReturn, Shop, None, "Возврат поставщику", "Магазин",
                    "<null>"}),
    CaseName());

// A receipt needs a supplier in otkogo, and other kinds need real places in their place fields.
// Rows that fail these rules stay out both for a day and for the whole list, while a waybill with
// no date is dropped only from periods.
TEST_F(JournalListTest, LeavesOutReceiptsWithoutSupplierAndWaybillsWithoutPlace) {
    const double day = at(2008, 6, 1, 10);
    // A new receipt has no supplier yet; a buyer is no supplier either.
    db.addWaybill({.data = day, .idow = kShop, .otkogo = 0, .komu = int(kShop), .idk = kReceipt});
    db.addWaybill({.data = day, .idow = kShop, .otkogo = QVariant(), .komu = int(kShop), .idk = kReceipt});
    db.addWaybill({.data = day, .idow = kShop, .otkogo = buyer, .komu = int(kShop), .idk = kReceipt});
    // Place fields that name no place.
    db.addWaybill({.data = day, .idow = kShop, .otkogo = int(kShop), .komu = 0, .idk = kTransfer});
    db.addWaybill({.data = day, .idow = kShop, .otkogo = 0, .komu = QVariant(), .idk = kWriteOff});
    db.addWaybill({.data = day, .idow = kShop, .otkogo = buyer, .komu = QVariant(), .idk = kCustomerReturn});
    // A waybill without a date is in no period, and still in the list of all.
    const qint64 undated =
        db.addWaybill({.data = QVariant(), .idow = kShop, .otkogo = int(kShop), .komu = 0, .idk = kSale});
    // This is the only dated waybill that passes every rule.
    const qint64 shown =
        db.addWaybill({.data = day, .idow = kShop, .otkogo = supplier, .komu = int(kShop), .idk = kReceipt});

    // The day filter drops the undated waybill along with the six rule-breaking ones.
    EXPECT_EQ(listed({2008, 6, 1}), QStringList{QString::number(shown)});
    // Without a period the undated waybill comes first, ahead of the dated one, and the six
    // rule-breaking waybills stay out here too.
    EXPECT_EQ(listed({}), (QStringList{QString::number(undated), QString::number(shown)}));
}

}  // namespace
