/*
 * Checks DateNode::period for year, month and day nodes. A valid node's period spans whole days
 * from start to end, and next() is the day after end. The end can be written as the last
 * millisecond or as the following midnight, one millisecond apart. An empty node or an impossible
 * day gives a null period and an invalid next().
 */
#include <gtest/gtest.h>

#include "core/DatePeriod.h"
#include "fixtures/CaseName.h"

namespace {

struct NodeCase {
    const char* name;
    DateNode node;
    QDate start;
    QDate end;
};

class DateNodePeriod : public ::testing::TestWithParam<NodeCase> {};

TEST_P(DateNodePeriod, CoversItsWholeDaysAndEndsAtTheMidnightAfterTheLast) {
    const NodeCase& c = GetParam();
    const DatePeriod p = c.node.period();
    EXPECT_EQ(p.start, c.start);
    EXPECT_EQ(p.end, c.end);
    if (!c.start.isValid()) {
        EXPECT_TRUE(p.isNull());
        EXPECT_FALSE(c.node.next().isValid());
        return;
    }
    // For leap February 2024 the end is 29 February, so next() is 1 March.
    EXPECT_EQ(c.node.next(), c.end.addDays(1));
    EXPECT_EQ(p.startTime(), QDateTime(c.start, QTime(0, 0)));
    EXPECT_EQ(p.nextDayStart(), QDateTime(c.end.addDays(1), QTime(0, 0)));
    // The two ways of writing the end bound meet: nothing of a stored time falls between them.
    EXPECT_EQ(p.lastInstant(), QDateTime(c.end, QTime(23, 59, 59, 999)));
    EXPECT_EQ(p.lastInstant().msecsTo(p.nextDayStart()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, DateNodePeriod,
    ::testing::Values(NodeCase{"year", {2008}, QDate(2008, 1, 1), QDate(2008, 12, 31)},
                      NodeCase{"leap February", {2024, 2}, QDate(2024, 2, 1), QDate(2024, 2, 29)},
                      NodeCase{"plain February", {2023, 2}, QDate(2023, 2, 1), QDate(2023, 2, 28)},
                      NodeCase{"December", {2008, 12}, QDate(2008, 12, 1), QDate(2008, 12, 31)},
                      NodeCase{"day", {2008, 2, 29}, QDate(2008, 2, 29), QDate(2008, 2, 29)},
                      NodeCase{"no node", {}, QDate(), QDate()},
                      NodeCase{"day that does not exist", {2023, 2, 29}, QDate(), QDate()}),
    CaseName());

}  // namespace
