#include <gtest/gtest.h>

#include <numeric>

#include "platform/ui/ColumnWidths.h"

namespace {
int sum(const std::vector<int>& v) {
    return std::accumulate(v.begin(), v.end(), 0);
}
}  // namespace

TEST(ColumnWidths, FitKeepsProportionsMinimumsAndFixedColumns) {
    const std::vector<int> base{40, 24, 220, 52};
    const std::vector<int> mins{20, 24, 120, 40};
    const std::vector<bool> fixed{false, true, false, false};
    // Wider grid: everything but the fixed column grows in proportion and the row fills it.
    std::vector<int> w = ui::ColumnWidths::fit(base, mins, fixed, 648);
    EXPECT_EQ(sum(w), 648);
    EXPECT_EQ(w[1], 24);
    EXPECT_NEAR(w[2], 440, 1);
    EXPECT_NEAR(w[0], 80, 1);
    // Narrower: a column that would fall under its minimum keeps it, the others share the rest.
    w = ui::ColumnWidths::fit(base, mins, fixed, 260);
    EXPECT_EQ(w[3], 40);
    EXPECT_EQ(sum(w), 260);
    for (size_t i = 0; i < w.size(); ++i) EXPECT_GE(w[i], mins[i]);
    EXPECT_GT(w[2], 5 * w[0]);
    // Too narrow for the minimums: the minimums stay and the grid scrolls.
    w = ui::ColumnWidths::fit(base, mins, fixed, 100);
    EXPECT_EQ(w, mins);
}

TEST(ColumnWidths, ResizedColumnKeepsItsWidthTheNextOnesTakeTheDifference) {
    const std::vector<int> cur{100, 200, 100, 100};
    const std::vector<int> mins{30, 30, 30, 30};
    const std::vector<bool> fixed(4, false);
    std::vector<int> w = ui::ColumnWidths::resizeOne(cur, mins, fixed, 1, 300, 500);
    EXPECT_EQ(w[0], 100);  // columns before it stay
    EXPECT_EQ(w[1], 300);
    EXPECT_EQ(w[2] + w[3], 100);
    // The last column takes from the ones before it.
    w = ui::ColumnWidths::resizeOne(cur, mins, fixed, 3, 50, 500);
    EXPECT_EQ(w[3], 50);
    EXPECT_EQ(sum(w), 500);
    // Wider than the others can give: they keep their minimums and the grid scrolls.
    w = ui::ColumnWidths::resizeOne(cur, mins, fixed, 0, 600, 500);
    EXPECT_EQ(w, (std::vector<int>{600, 30, 30, 30}));
}
