/*
 * Checks the date tree, which builds nodes from a start date and an injected today: year nodes
 * with their month nodes, then "7 дней", "Вчера" and "Сегодня". It reports the date period of the
 * selected node. TcxDateTreeVw binds a QTreeWidget through SetTreeView, fills it on Build and
 * reports through the OnPeriodChange callback, while TDateTreeVwData builds the same nodes without
 * a widget. Today is passed in as a function, so every test runs against fixed dates.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTreeWidget>

#include "fixtures/CaseName.h"
#include "shared/datetree/DateTreeErrors.h"
#include "shared/datetree/cxDateTreeVw.h"

using namespace datetree;

namespace {

// The fixed today from which the year, month and relative nodes below are worked out.
const QDate kToday(2009, 3, 15);
// Returns a today function that always yields d, so results do not depend on the clock.
TToday fixedToday(QDate d = kToday) {
    return [d] { return d; };
}

// Looks only among the direct children of parent, or among the top-level items when parent is
// null, and returns the first item whose text matches, or nullptr.
QTreeWidgetItem* find(QTreeWidget& tree, const QString& caption, QTreeWidgetItem* parent = nullptr) {
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree.topLevelItem(i);
        if (item->text(0) == caption) return item;
    }
    return nullptr;
}

// Lists the texts of those same direct children in tree order.
QStringList captions(QTreeWidget& tree, QTreeWidgetItem* parent = nullptr) {
    QStringList out;
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i) out << (parent ? parent->child(i) : tree.topLevelItem(i))->text(0);
    return out;
}

}  // namespace

TEST(DateTree, DefaultStartOnFifteenthOfMarchGivesSeptemberOnwardsAndSelectsToday) {
    QTreeWidget tree;
    TcxDateTreeVw view(fixedToday());
    // With no start date set, the default is 2008-09-16, one day after the date six months before
    // 15 March 2009.
    EXPECT_EQ(view.GetStartDate(), QDate(2008, 9, 16));
    std::vector<TDatePeriod> reported;
    // The callback is set before Build, so the selection that Build makes is captured too.
    view.SetOnPeriodChange([&](const TDatePeriod& p) { reported.push_back(p); });
    view.SetTreeView(&tree);
    view.Build();

    EXPECT_EQ(captions(tree),
              (QStringList{QStringLiteral("2008"), QStringLiteral("2009"), QStringLiteral("7 дней"),
                           QStringLiteral("Вчера"), QStringLiteral("Сегодня")}));
    // The earlier year starts at the start month, September, and the current year stops at the
    // current month, March.
    EXPECT_EQ(captions(tree, find(tree, QStringLiteral("2008"))),
              (QStringList{QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),
                           QStringLiteral("Декабрь")}));
    EXPECT_EQ(captions(tree, find(tree, QStringLiteral("2009"))),
              (QStringList{QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март")}));
    // Only the current year is expected to be expanded.
    EXPECT_TRUE(find(tree, QStringLiteral("2009"))->isExpanded());
    EXPECT_FALSE(find(tree, QStringLiteral("2008"))->isExpanded());
    ASSERT_EQ(tree.selectedItems().size(), 1);
    EXPECT_EQ(tree.selectedItems().first()->text(0), QStringLiteral("Сегодня"));
    // Building selects "Сегодня", which reports its period as any selection does.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.back(), (TDatePeriod{kToday, kToday}));
}

TEST(DateTree, StartInTheCurrentYearGivesOnlyThatYear) {
    // GetNodes lists every node flat, with each year followed by its months and then the three
    // relative nodes.
    TDateTreeVwData data(fixedToday());
    // A start in the current year gives a single year node.
    data.Build(QDate(2009, 2, 20));
    QStringList got;
    for (const auto& n : data.GetNodes()) got << n->caption;
    EXPECT_EQ(got, (QStringList{QStringLiteral("2009"), QStringLiteral("Январь"), QStringLiteral("Февраль"),
                                QStringLiteral("Март"), QStringLiteral("7 дней"), QStringLiteral("Вчера"),
                                QStringLiteral("Сегодня")}));
}

// One node to select: the today and start that build the tree, where to find the node, and the
// period it must report.
struct PeriodCase {
    const char* name;
    QDate today;
    QDate start;
    QString parent;  // empty: a top-level node
    QString caption;
    QDate from, to;
};

class DateTreePeriods : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(DateTreePeriods, SelectedNodeReportsItsPeriod) {
    const PeriodCase& c = GetParam();
    QTreeWidget tree;
    TcxDateTreeVw view(fixedToday(c.today));
    view.SetStartDate(c.start);
    view.SetTreeView(&tree);
    view.Build();
    TDatePeriod reported;
    // The callback is attached after Build, so it records only the node selected below and not the
    // "Сегодня" that Build selected.
    view.SetOnPeriodChange([&](const TDatePeriod& p) { reported = p; });
    QTreeWidgetItem* parent = c.parent.isEmpty() ? nullptr : find(tree, c.parent);
    QTreeWidgetItem* item = find(tree, c.caption, parent);
    ASSERT_TRUE(item);
    // Making the item current selects it, which triggers the period report.
    tree.setCurrentItem(item);
    EXPECT_EQ(reported, (TDatePeriod{c.from, c.to}));
    // GetPeriod must agree with what the callback received.
    EXPECT_EQ(view.GetPeriod(), reported);
}

// A year node runs from the first day of the start month, not from the start day, up to 31
// December, or up to the end of the current month for the current year. "7 дней" runs from today
// minus 7 to today inclusive, 8 to 15 March. "Вчера" on 1 January 2009 falls on 31 December 2008.
INSTANTIATE_TEST_SUITE_P(Nodes, DateTreePeriods,
                         ::testing::Values(PeriodCase{"February of a leap year", QDate(2008, 5, 10),
                                                      QDate(2008, 1, 1), QStringLiteral("2008"),
                                                      QStringLiteral("Февраль"), QDate(2008, 2, 1),
                                                      QDate(2008, 2, 29)},
                                           PeriodCase{"February of a common year", kToday, QDate(2009, 1, 1),
                                                      QStringLiteral("2009"), QStringLiteral("Февраль"),
                                                      QDate(2009, 2, 1), QDate(2009, 2, 28)},
                                           PeriodCase{"year starting in September",
                                                      kToday,
                                                      QDate(2008, 9, 16),
                                                      {},
                                                      QStringLiteral("2008"),
                                                      QDate(2008, 9, 1),
                                                      QDate(2008, 12, 31)},
                                           PeriodCase{"current year up to this month",
                                                      kToday,
                                                      QDate(2008, 9, 16),
                                                      {},
                                                      QStringLiteral("2009"),
                                                      QDate(2009, 1, 1),
                                                      QDate(2009, 3, 31)},
                                           PeriodCase{"Yesterday",
                                                      kToday,
                                                      QDate(2009, 1, 1),
                                                      {},
                                                      QStringLiteral("Вчера"),
                                                      QDate(2009, 3, 14),
                                                      QDate(2009, 3, 14)},
                                           PeriodCase{"seven days are eight calendar days",
                                                      kToday,
                                                      QDate(2009, 1, 1),
                                                      {},
                                                      QStringLiteral("7 дней"),
                                                      QDate(2009, 3, 8),
                                                      QDate(2009, 3, 15)},
                                           PeriodCase{"yesterday across a year",
                                                      QDate(2009, 1, 1),
                                                      QDate(2008, 12, 1),
                                                      {},
                                                      QStringLiteral("Вчера"),
                                                      QDate(2008, 12, 31),
                                                      QDate(2008, 12, 31)}),
                         CaseName());

TEST(DateTree, NoSelectionIsNoPeriodAndNoTreeViewRaises) {
    QTreeWidget tree;
    TcxDateTreeVw view(fixedToday());
    view.SetTreeView(&tree);
    view.Build();
    tree.clearSelection();
    // With nothing selected, GetPeriod returns a null period rather than raising.
    EXPECT_TRUE(view.GetPeriod().isNull());

    // A view without a tree must raise ETreeVwNotAssigned from both Build and GetPeriod; a call
    // that does not throw reaches FAIL.
    TcxDateTreeVw bare(fixedToday());
    for (const auto& call :
         {std::function<void()>([&] { bare.Build(); }), std::function<void()>([&] { bare.GetPeriod(); })}) {
        try {
            call();
            FAIL() << "no tree view";
        } catch (const ETreeVwNotAssigned& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Свойство TreeView не задано"));
        }
    }
}

TEST(DateTree, TheTreeViewsOwnHandlerKeepsRunningFirst) {
    QTreeWidget tree;
    QStringList order;
    // This handler is connected before the view binds the tree, so it is expected to run ahead of
    // the period callback.
    QObject::connect(&tree, &QTreeWidget::itemSelectionChanged, [&] { order << QStringLiteral("own"); });
    auto view = NewcxDateTreeVw(fixedToday());
    view->SetTreeView(&tree);
    view->SetOnPeriodChange([&](const TDatePeriod&) { order << QStringLiteral("period"); });
    // Build's selection of "Сегодня" fires both handlers once each, in connection order.
    view->Build();
    EXPECT_EQ(order, (QStringList{QStringLiteral("own"), QStringLiteral("period")}));
    // A second build starts from an empty tree.
    view->Build();
    // There are five top-level items again (2008, 2009 and the three relative nodes), not ten, so
    // Build empties the tree before filling it.
    EXPECT_EQ(tree.topLevelItemCount(), 5);
}
