/*
 * Checks the tree of years, months and days that TJournalTree builds from waybill dates. It covers
 * their order, the merging of one day's waybills, the day selected after a build, and how
 * AddMissingNodes inserts new nodes without disturbing existing ones. shape() flattens the tree
 * into one string per year, so a whole structure is compared at once.
 */
#include "JournalFixture.h"
#include "waybills/JournalTree.h"

using namespace waybills;

namespace {

class JournalTreeTest : public JournalFixture {
protected:
    // The tree as text: "2008: Февраль(29) Март(1 15)" per year, in the tree's order.
    QStringList shape() const {
        QStringList years;
        for (int y = 0; y < tree.topLevelItemCount(); ++y) {
            const QTreeWidgetItem* year = tree.topLevelItem(y);
            QStringList months;
            for (int m = 0; m < year->childCount(); ++m) {
                QStringList days;
                for (int d = 0; d < year->child(m)->childCount(); ++d)
                    days << year->child(m)->child(d)->text(0);
                months << QStringLiteral("%1(%2)").arg(year->child(m)->text(0), days.join(u' '));
            }
            years << QStringLiteral("%1: %2").arg(year->text(0), months.join(u' '));
        }
        return years;
    }

    TJournalTree tree;
};

TEST_F(JournalTreeTest, BuildsYearsMonthsAndDaysInOrderAndSelectsTheLatestDay) {
    saleAt(at(2009, 1, 1, 9));
    saleAt(at(2008, 12, 31, 14, 30));
    saleAt(at(2008, 2, 29, 14, 30));
    saleAt(at(2008, 3, 15));
    saleAt(at(2008, 3, 1));
    saleAt(at(2008, 3, 1, 18));  // the same day again: one node
    // An undated waybill gets no node anywhere.
    db.addWaybill({.data = QVariant(), .idow = kShop, .otkogo = int(kShop), .komu = 0, .idk = kSale});

    tree.Build(db.conn());
    // Years, months and days come out in date order even though the sales were written out of
    // order.
    EXPECT_EQ(shape(), (QStringList{"2008: Февраль(29) Март(1 15) Декабрь(31)", "2009: Январь(1)"}));
    // The latest day, 1 January 2009, becomes the selected period, and its item is both current
    // and selected.
    EXPECT_EQ(tree.SelectedPeriod(), (DateNode{2009, 1, 1}));
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_TRUE(tree.currentItem()->isSelected());

    // Building again starts afresh.
    tree.Build(db.conn());
    // There are still two years, because the old items are cleared before rebuilding rather than
    // added to.
    EXPECT_EQ(tree.topLevelItemCount(), 2);
}

TEST_F(JournalTreeTest, WithoutWaybillsTheTreeIsEmptyAndNoPeriodIsChosen) {
    tree.Build(db.conn());
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_TRUE(tree.SelectedPeriod().isAll());
    // With no waybills there is nothing to insert, so the count is zero.
    EXPECT_EQ(tree.AddMissingNodes(db.conn()), 0);
}

TEST_F(JournalTreeTest, AddsMissingDaysInTheirPlaceKeepingWhatIsThere) {
    saleAt(at(2008, 3, 10));
    saleAt(at(2008, 3, 20));
    saleAt(at(2008, 5, 1));
    tree.Build(db.conn());
    // Selecting 20 March first lets the test show that adding nodes neither moves the selection
    // nor replaces items.
    ASSERT_TRUE(tree.SelectPeriod({2008, 3, 20}));
    QTreeWidgetItem* selected = tree.currentItem();
    QTreeWidgetItem* march = tree.NodeOf({2008, 3});
    int selections = 0;
    // Counts every change of the current item. Adding nodes must emit none.
    QObject::connect(&tree, &QTreeWidget::currentItemChanged, [&] { ++selections; });

    saleAt(at(2008, 3, 15));      // between two days
    saleAt(at(2008, 4, 2));       // a new month between two
    saleAt(at(2007, 12, 31));     // a new year before
    saleAt(at(2010, 1, 5));       // and after
    saleAt(at(1899, 12, 29, 6));  // before 1900 the stored number is negative (-1.25)
    // The count is of inserted nodes: one day in March, a month and a day for April, and a year,
    // month and day for each of the three new years.
    EXPECT_EQ(tree.AddMissingNodes(db.conn()), 1 + 2 + 3 + 3 + 3);
    EXPECT_EQ(shape(), (QStringList{"1899: Декабрь(29)", "2007: Декабрь(31)",
                                    "2008: Март(10 15 20) Апрель(2) Май(1)", "2010: Январь(5)"}));
    EXPECT_EQ(tree.currentItem(), selected);
    EXPECT_EQ(tree.NodeOf({2008, 3}), march);
    EXPECT_EQ(selections, 0);
    // A second pass finds every day already present and adds nothing.
    EXPECT_EQ(tree.AddMissingNodes(db.conn()), 0);
}

}  // namespace
