/*
 * Checks TSectionTree on its own, with no database. load() takes rows of id, parent and name,
 * given here children first. The tree keeps kAllGoodsId as an extra first root. The tests cover
 * sibling order, image indexes, the repair of orphans and cycles, id lists for a selection, the
 * limits of move and remove, and the text that names the selected sections.
 */
#include <gtest/gtest.h>

#include "goods/SectionTree.h"

using namespace goods;

namespace {
// 5 Обувь (7 сапоги, 8 Ботинки), 9 Одежда (10 куртки (11 зимние)), 12 аксессуары.
TSectionTree sampleTree() {
    TSectionTree t;
    // Children before their parents, as rows ordered by prnt may come.
    t.load({{11, 10, QStringLiteral("зимние")},
            {7, 5, QStringLiteral("сапоги")},
            {8, 5, QStringLiteral("Ботинки")},
            {10, 9, QStringLiteral("куртки")},
            {5, 0, QStringLiteral("Обувь")},
            {9, 0, QStringLiteral("Одежда")},
            {12, 0, QStringLiteral("аксессуары")}});
    return t;
}
}  // namespace

TEST(SectionTree, LoadsParentsLaterAndSortsWithoutCase) {
    TSectionTree t = sampleTree();
    // kAllGoodsId comes first. The real roots follow sorted by name with case ignored:
    // "аксессуары", then "Обувь", then "Одежда".
    EXPECT_EQ(t.roots(), (std::vector<int>{TSectionTree::kAllGoodsId, 12, 5, 9}));
    // "Ботинки" sorts before "сапоги" despite its capital, since case is ignored.
    EXPECT_EQ(t.children(5), (std::vector<int>{8, 7}));
    EXPECT_EQ(t.parentOf(11), 10);
    // The leaf 7 gets index 2. Sections with children get 0, both at the top (5) and below it
    // (10).
    EXPECT_EQ(t.imageIndex(7), 2);
    EXPECT_EQ(t.imageIndex(5), 0);
    EXPECT_EQ(t.imageIndex(10), 0);
}

TEST(SectionTree, OrphansAndCyclesEndAtTheTopLevel) {
    TSectionTree t;
    t.load({{1, 0, QStringLiteral("A")},
            {2, 99, QStringLiteral("Сирота")},
            {3, 4, QStringLiteral("X")},
            {4, 3, QStringLiteral("Y")}});
    // Five counts the four rows plus the all-goods node.
    EXPECT_EQ(t.size(), 5);
    // 2 names a parent, 99, that is not loaded, so it is placed at the top level.
    EXPECT_EQ(t.parentOf(2), 0);
    // Of the cycle 3↔4, at least one is cut loose to the top. Which one is left open.
    EXPECT_TRUE(t.parentOf(3) == 0 || t.parentOf(4) == 0);
}

TEST(SectionTree, IdListOfSelection) {
    TSectionTree t = sampleTree();
    // The selected id comes first, then its subtree in sorted order, each id followed by a comma,
    // the last one included: 5, 8 ("Ботинки"), 7.
    EXPECT_EQ(t.idList({5}), QStringLiteral("5,8,7,"));
    // The order of the selection is not kept: 9's subtree comes out ahead of 5's.
    EXPECT_EQ(t.idList({5, 9}), QStringLiteral("9,10,11,5,8,7,"));
    // Any selection holding the all-goods node gives an empty string, as does an empty selection.
    EXPECT_EQ(t.idList({5, TSectionTree::kAllGoodsId, 9}), QString());
    EXPECT_EQ(t.idList({}), QString());
}

TEST(SectionTree, MovesRefuseOwnSubtree) {
    TSectionTree t = sampleTree();
    // Moves onto the section itself or into its subtree are refused, as are moves of the all-goods
    // node or onto it. parentOf(9) still being 0 shows nothing changed.
    EXPECT_FALSE(t.move(9, 11));  // onto its grandchild
    EXPECT_FALSE(t.move(9, 9));
    EXPECT_FALSE(t.move(TSectionTree::kAllGoodsId, 5));
    EXPECT_FALSE(t.move(9, TSectionTree::kAllGoodsId));
    EXPECT_EQ(t.parentOf(9), 0);
    // 10 takes its child 11 along and sorts among 5's children: "куртки" between "Ботинки" and
    // "сапоги".
    EXPECT_TRUE(t.move(10, 5));
    EXPECT_EQ(t.children(5), (std::vector<int>{8, 10, 7}));
    EXPECT_TRUE(t.children(9).empty());
    // remove refuses 5, which has children, and takes the leaf 12.
    EXPECT_FALSE(t.remove(5));
    EXPECT_TRUE(t.remove(12));
}

TEST(SectionTree, SelectedSectionsText) {
    TSectionTree t = sampleTree();
    // Each section is written as its path from the top, joined by dots, between doubled single
    // quotes and followed by two blanks.
    EXPECT_EQ(t.selectedSectionsText({11, 12}), QStringLiteral("''аксессуары''  ''Одежда.зимние''  "));
}
