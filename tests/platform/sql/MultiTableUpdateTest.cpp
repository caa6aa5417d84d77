/*
 * Checks the dialect's update over an inner join of Goods and Journal. SetUp adds two articles and
 * three Journal lines with idnakl 1: two lines of article 1 and one of article 2. The tests show
 * that each joined line applies its assignments in turn, that the assignments of one statement run
 * left to right, that either table can be written, and that a failing statement inside a
 * transaction undoes only its own changes.
 */
#include "SqlFixture.h"

namespace {

class MultiTableUpdate : public SqlFixture {
protected:
    // Article 1 starts with rest1 10 and rest2 null, article 2 with rest1 null and rest2 10, so
    // each article has one null side for the IIF(IsNull…) guards to turn into 0.
    void SetUp() override {
        SqlFixture::SetUp();
        db->execute(QStringLiteral(
            "insert into Goods(mark, price, zak, rest1, rest2) values('Гвоздь', 1, 0.5, 10, null)"));
        db->execute(QStringLiteral(
            "insert into Goods(mark, price, zak, rest1, rest2) values('Шуруп', 2, 1, null, 10)"));
        db->execute(QStringLiteral("insert into Naklad(idk, idow) values(2, 1)"));
        // two lines of article 1, one of article 2
        db->execute(QStringLiteral(
            "insert into Journal(idnakl, idgoods, amount, price, zak) values(1, 1, 3, 1, 0.5)"));
        db->execute(QStringLiteral(
            "insert into Journal(idnakl, idgoods, amount, price, zak) values(1, 1, 4, 1, 0.5)"));
        db->execute(QStringLiteral(
            "insert into Journal(idnakl, idgoods, amount, price, zak) values(1, 2, 2, 2.5, 1.5)"));
    }
};

TEST_F(MultiTableUpdate, TwoLinesOfOneArticleBothMoveItsStock) {
    const int n =
        db->execute(QStringLiteral("update Goods g inner join Journal j on g.idgoods=j.idgoods set "
                                   "g.rest1=IIF(IsNull(g.rest1),0,g.rest1)"
                                   "-IIF(IsNull(j.amount),0,j.amount) where j.idnakl=1"));
    // The count is of joined lines, 3, not of the two Goods rows changed.
    EXPECT_EQ(n, 3);
    // Article 1 loses both of its lines in turn: 10 − 3 − 4 = 3, where applying only one line per
    // target row would leave 7 or 6.
    EXPECT_EQ(db->scalar(QStringLiteral("select rest1 from Goods where idgoods=1")).toDouble(), 3.0);
    EXPECT_EQ(db->scalar(QStringLiteral("select rest1 from Goods where idgoods=2")).toDouble(),
              -2.0);  // null counts as 0
}

TEST_F(MultiTableUpdate, AssignmentsRunInOrderEachSeeingTheOnesBefore) {
    // A transfer from the shop to the warehouse: both columns change by every line.
    db->execute(QStringLiteral(
        "update Goods g inner join Journal j on g.idgoods=j.idgoods set "
        "g.rest1=IIF(IsNull(g.rest1),0,g.rest1)-IIF(IsNull(j.amount),0,j.amount), "
        "g.rest2=IIF(IsNull(g.rest2),0,g.rest2)+IIF(IsNull(j.amount),0,j.amount) where j.idnakl=1"));
    // Article 1's rest2 starts null, so it becomes 0 + 3 + 4 = 7; article 2 gets rest1 0 − 2 = −2
    // and rest2 10 + 2 = 12.
    EXPECT_EQ(row(QStringLiteral("select rest1, rest2 from Goods where idgoods=1")),
              (QVariantList{3.0, 7.0}));
    EXPECT_EQ(row(QStringLiteral("select rest1, rest2 from Goods where idgoods=2")),
              (QVariantList{-2.0, 12.0}));

    // The second assignment reads the column the first one wrote.
    db->execute(
        QStringLiteral("update Goods g inner join Journal j on g.idgoods=j.idgoods set g.sold=0, "
                       "g.sold=g.sold+j.amount, g.zak=g.sold where j.idnakl=1 and g.idgoods=1"));
    // per line: sold := 0; sold := sold + amount; zak := sold → the last line wins with its own amount
    EXPECT_EQ(row(QStringLiteral("select sold, zak from Goods where idgoods=1")), (QVariantList{4.0, 4.0}));
}

TEST_F(MultiTableUpdate, EitherSideMayBeTheTarget) {
    db->execute(QStringLiteral(
        "update Goods g inner join Journal j on g.idgoods=j.idgoods set "
        "g.rest1=IIF(IsNull(g.rest1),0,g.rest1)-IIF(IsNull(j.amount),0,j.amount) where j.idnakl=1"));
    // Bound as a parameter, the moment is stored as a day serial whose fraction for 14:30 is 14.5
    // / 24 = 0.6041667.
    const QDateTime moment(QDate(2024, 3, 1), QTime(14, 30));
    db->execute(
        QStringLiteral("update Goods g inner join Journal j on g.idgoods=j.idgoods set j.frest=g.rest1, "
                       "j.saletime = :saletime where j.idnakl=1"),
        {{QStringLiteral("saletime"), moment}});
    // frest reads rest1 as the first update left it: 3 for article 1 and −2 for article 2.
    const sql::ResultSet lines =
        db->select(QStringLiteral("select frest, saletime from Journal order by idoper"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.rows[0][0].toDouble(), 3.0);  // both lines of one article get the same stock
    EXPECT_EQ(lines.rows[1][0].toDouble(), 3.0);
    EXPECT_EQ(lines.rows[2][0].toDouble(), -2.0);
    EXPECT_NEAR(lines.rows[0][1].toDouble(), 45352.6041667, 1e-6);
}

TEST_F(MultiTableUpdate, ReceiptCarriesPricesIntoTheCatalogue) {
    // Sets ided and catnomer on every Journal line, so the receipt update has values to copy.
    db->execute(QStringLiteral("update Journal set ided = 3, catnomer = 'A-1'"));
    db->execute(QStringLiteral(
        "update Goods g inner join Journal j on g.idgoods=j.idgoods set g.price=j.price, g.zak=j.zak, "
        "g.rest2=IIF(IsNull(g.rest2),0,g.rest2)+IIF(IsNull(j.amount),0,j.amount), g.ided=j.ided, "
        "g.catnomer=j.catnomer where j.idnakl=1"));
    // Article 2 has a single line, so it takes that line's price 2.5 and zak 1.5, rest2 grows 10 +
    // 2 = 12, and ided comes back as a 64-bit integer.
    EXPECT_EQ(row(QStringLiteral("select price, zak, rest2, ided, catnomer from Goods where idgoods=2")),
              (QVariantList{2.5, 1.5, 12.0, 3LL, QStringLiteral("A-1")}));
    // Article 1's null rest2 takes both of its lines: 0 + 3 + 4 = 7.
    EXPECT_EQ(row(QStringLiteral("select rest2 from Goods where idgoods=1")), (QVariantList{7.0}));
}

TEST_F(MultiTableUpdate, AFailingStepLeavesNothingChanged) {
    db->begin();
    db->execute(QStringLiteral("update Goods set mark = 'x' where idgoods = 2"));
    // The impossible date in the second assignment makes the whole statement throw.
    EXPECT_THROW(db->execute(QStringLiteral(
                     "update Goods g inner join Journal j on g.idgoods=j.idgoods set "
                     "g.rest1=g.rest1-j.amount, g.rest2=datevalue('31.02.2024') where j.idnakl=1")),
                 sql::EDatabaseError);
    // rest1 still at 10 shows that the failed statement's first assignment was undone as well.
    EXPECT_EQ(row(QStringLiteral("select rest1, mark from Goods where idgoods=1")),
              (QVariantList{10.0, QStringLiteral("Гвоздь")}));
    // The earlier update in the same transaction survives the failed statement and is committed.
    db->commit();
    EXPECT_EQ(db->scalar(QStringLiteral("select mark from Goods where idgoods=2")).toString(),
              QStringLiteral("x"));
}

}  // namespace
