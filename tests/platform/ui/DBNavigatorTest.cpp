/*
 * Checks a record navigator that reads, through a data source, an in-memory table holding five
 * rows numbered 1 to 5. The bookmark buttons start hidden. A bookmark brings the cursor back to
 * its row only while the table still has the rows it was set on.
 */
#include <gtest/gtest.h>

#include <QToolButton>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/ui/DBNavigator.h"

namespace {

using Nav = ui::DBNavigator;

// Five numbered rows behind a navigator.
class DBNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.addField(QStringLiteral("n"), data::FieldType::Integer);
        table.open();
        for (int i = 1; i <= 5; ++i) table.appendRow({i});
        table.first();
        source.setDataset(&table);
        nav.setDataSource(&source);
    }
    int current() const { return table.value(QStringLiteral("n")).toInt(); }

    data::MemTable table;
    data::DataSource source;
    Nav nav;
};

TEST_F(DBNavigatorTest, BookmarkButtonsAreShownOnlyWhenAWindowAsks) {
    EXPECT_TRUE(nav.button(Nav::SetBookmark)->isHidden());
    EXPECT_TRUE(nav.button(Nav::GotoBookmark)->isHidden());
    EXPECT_FALSE(nav.button(Nav::Cancel)->isHidden());
}

TEST_F(DBNavigatorTest, GoesBackToTheMarkedRowUntilTheRowsAreReadAgain) {
    EXPECT_FALSE(nav.button(Nav::GotoBookmark)->isEnabled()) << "nothing marked yet";
    // moveTo(2) puts the cursor on the row holding 3, and that is the row the bookmark later
    // returns to.
    table.moveTo(2);
    nav.press(Nav::SetBookmark);
    nav.press(Nav::Last);
    ASSERT_EQ(current(), 5);
    EXPECT_TRUE(nav.button(Nav::GotoBookmark)->isEnabled());
    nav.press(Nav::GotoBookmark);
    EXPECT_EQ(current(), 3);

    // Closing and reopening the table loads new rows with the same values, and that alone is
    // enough to disable the bookmark.
    table.close();
    table.open();
    for (int i = 1; i <= 5; ++i) table.appendRow({i});
    table.first();
    EXPECT_FALSE(nav.button(Nav::GotoBookmark)->isEnabled()) << "other rows now";
    // Pressing the disabled button leaves the cursor on the first row.
    nav.press(Nav::GotoBookmark);
    EXPECT_EQ(current(), 1);
}

}  // namespace
