/*
 * Checks the waybill store: deleting a waybill together with its lines, refusing posted waybills,
 * keeping everything when a delete fails partway, and creating new headers for each kind; it also
 * checks the kind table's header lists and its place rule. Each test works on a fresh fixture
 * database and calls the store's static methods on that database's connection.
 */
#include <gtest/gtest.h>

#include "fixtures/WaybillTestDb.h"
#include "waybills/NakladKinds.h"
#include "waybills/NakladStore.h"

using namespace waybills;

namespace {

class NakladStoreTest : public ::testing::Test {
protected:
    // Counts a waybill's Journal rows straight from the table, so the check does not depend on the
    // store's own reading.
    int lines(qint64 idnakl) {
        return db.conn()
            .scalar(QStringLiteral("select count(*) from Journal where idnakl=:n"),
                    {{QStringLiteral("n"), idnakl}})
            .toInt();
    }
    WaybillTestDb db;
};

TEST_F(NakladStoreTest, DeleteRemovesTheWaybillWithItsLinesOnly) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"));
    const qint64 gone = db.addNaklad(kSale, kShop, kShop, 0), kept = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(gone, tea, 1);
    db.addLine(gone, tea, 2);
    db.addLine(kept, tea, 3);
    TNakladStore::Delete(db.conn(), gone);
    EXPECT_FALSE(TNakladStore::Read(db.conn(), gone));
    EXPECT_EQ(lines(gone), 0);
    EXPECT_TRUE(TNakladStore::Read(db.conn(), kept));
    EXPECT_EQ(lines(kept), 1);
}

TEST_F(NakladStoreTest, FailureOfTheSecondDeleteKeepsTheLines) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"));
    const qint64 idnakl = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(idnakl, tea, 1);
    db.addLine(idnakl, tea, 2);
    // The trigger makes deleting the header fail; since the lines survive and no transaction is
    // left open, the line and header deletes must run in one transaction that is rolled back.
    db.conn().executeNative(QStringLiteral(
        "CREATE TRIGGER keep BEFORE DELETE ON Naklad BEGIN SELECT RAISE(ABORT, 'занято'); END"));
    EXPECT_THROW(TNakladStore::Delete(db.conn(), idnakl), sql::EDatabaseError);
    EXPECT_TRUE(TNakladStore::Read(db.conn(), idnakl));
    EXPECT_EQ(lines(idnakl), 2);
    EXPECT_FALSE(db.conn().inTransaction());
}

TEST_F(NakladStoreTest, PostedWaybillIsNotDeleted) {
    const qint64 tea = db.addArticle(QStringLiteral("Чай"));
    const qint64 idnakl = db.addNaklad(kSale, kShop, kShop, 0);
    db.addLine(idnakl, tea, 1);
    // Marks the only waybill as posted; deletion is then refused and its line stays.
    db.conn().execute(QStringLiteral("update Naklad set done = true"));
    EXPECT_THROW(TNakladStore::Delete(db.conn(), idnakl), ENakladRefused);
    EXPECT_EQ(lines(idnakl), 1);
}

// A new waybill of each kind holds the kind's place and parties and is unposted.
TEST_F(NakladStoreTest, NewWaybillsTakeTheKindsPlaceAndParties) {
    // Row idk-1 holds the expected idow, otkogo and komu of a new waybill of that kind.
    const int expected[8][3] = {{1, 0, 1}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0},
                                {2, 2, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 0}};
    for (int idk = 1; idk <= 8; ++idk) {
        const qint64 n = TNakladStore::Create(db.conn(), idk, QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        const WaybillRow h = TNakladStore::Require(db.conn(), n);
        EXPECT_EQ(h.idk, idk);
        EXPECT_EQ(h.idow, expected[idk - 1][0]) << idk;
        EXPECT_EQ(h.otkogo.toInt(), expected[idk - 1][1]) << idk;
        EXPECT_EQ(h.komu.toInt(), expected[idk - 1][2]) << idk;
        EXPECT_FALSE(h.done);
        // The whole part stands for the date, and 10:30 adds 10.5 / 24 of a day.
        EXPECT_DOUBLE_EQ(h.data, 45356 + 10.5 / 24);
    }
    // Kinds run from 1 to 8, so kind 9 is refused, just as KindInfo(9) is null below.
    EXPECT_THROW(TNakladStore::Create(db.conn(), 9, QDateTime::currentDateTime()), ENakladRefused);
}

TEST(NakladKinds, HeaderListsAndPlaces) {
    EXPECT_EQ(
        KindInfo(kSale)->toSql,
        QStringLiteral("select idr as id, nik as name from Rekvizit where special = 3 union select 0 as "
                       "id,'Розница' as name from Rekvizit  order by name"));
    // The recipient list for a transfer leaves out the place passed in, here 1.
    EXPECT_EQ(KomuSql(kTransfer, 1),
              QStringLiteral("select idow as id,owner as name from Owner where idow<>1"));
    EXPECT_FALSE(KindInfo(kStocktaking)->toVisible);
    EXPECT_EQ(KindInfo(kSupplierReturn)->fromLabel, QStringLiteral("От кого"));
    EXPECT_EQ(KindInfo(0), nullptr);
    EXPECT_EQ(KindInfo(9), nullptr);
    // The place follows "to" for receipts and customer returns, "from" for the rest.
    EXPECT_EQ(PlaceFromHeader(kReceipt, 7, 2, 1), 2);
    EXPECT_EQ(PlaceFromHeader(kCustomerReturn, 7, 1, 2), 1);
    EXPECT_EQ(PlaceFromHeader(kSupplierReturn, 2, 7, 1), 2);
    EXPECT_EQ(PlaceFromHeader(kTransfer, 1, 2, 2), 1);
    EXPECT_EQ(PlaceFromHeader(0, 1, 2, 2), 2);
}

}  // namespace
