/*
 * Checks TSectionCatalog against a test database. Each test builds a Shop, which writes its
 * sections to Types, builds the catalog on the same connection and loads it. A change the catalog
 * makes is then checked twice: in its in-memory tree, and by reading Types or Goods directly. A
 * change kept in only one place fails. The tests cover adding and renaming with awkward names, the
 * refusals of deleteSection, and moves of sections and articles.
 */
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "goods/SectionCatalog.h"

using namespace goods;

namespace {
// Members are initialised in declaration order. So db exists before any section, boots and winter
// get the ids of parents already written, and cat is built only after all four rows are in Types,
// which the constructor's load() then reads.
struct Shop {
    TestDatabase db;
    int shoes = db.addSection(QStringLiteral("Обувь"));
    int boots = db.addSection(QStringLiteral("Сапоги"), shoes);
    int winter = db.addSection(QStringLiteral("Зимние"), boots);
    int clothes = db.addSection(QStringLiteral("Одежда"));
    TSectionCatalog cat{db.conn()};
    Shop() { cat.load(); }
    // Reads the stored parent straight from Types, bypassing the catalog's tree, so tests can set
    // it beside tree().parentOf.
    int parentInDb(int id) {
        return db.conn()
            .scalar(QStringLiteral("select prnt from Types where idtype=:i"), {{QStringLiteral("i"), id}})
            .toInt();
    }
};
}  // namespace

TEST(SectionCatalog, AddRenameKeepNamesAsLiterals) {
    Shop s;
    // The check below compares the bare name, so the surrounding blanks are trimmed. A duplicate
    // of an existing name still gets a new id.
    const int a = s.cat.addSection(QStringLiteral("  Одежда  "));  // same name as an existing one
    EXPECT_NE(a, s.clothes);
    EXPECT_EQ(s.cat.tree().node(a)->name, QStringLiteral("Одежда"));
    // The quotes, the semicolon and the comment marker must end up inside the stored name. Finding
    // a as b's stored parent shows the insert ran as one statement.
    const int b = s.cat.addSubsection(a, QStringLiteral("Д'Артаньян'); delete from Goods; --"));
    EXPECT_EQ(s.parentInDb(b), a);
    s.cat.rename(b, QStringLiteral("Шляпы O'Neill"));
    EXPECT_EQ(
        s.db.conn()
            .scalar(QStringLiteral("select name from Types where idtype=:i"), {{QStringLiteral("i"), b}})
            .toString(),
        QStringLiteral("Шляпы O'Neill"));
    // Reading the tree again from the database and finding b still under a shows the rename left
    // the stored parent alone.
    s.cat.load();
    EXPECT_EQ(s.cat.tree().parentOf(b), a);
}

TEST(SectionCatalog, DeleteRefusals) {
    Shop s;
    const qint64 art = s.db.addArticle(s.winter, QStringLiteral("Валенки"));
    // shoes holds no article itself, so the goods check spans the whole subtree, not only the
    // section's own rows.
    EXPECT_EQ(s.cat.checkDelete(s.shoes), TSectionCatalog::DeleteCheck::HasGoods);  // goods two levels down
    EXPECT_EQ(s.cat.checkDelete(s.winter), TSectionCatalog::DeleteCheck::HasGoods);
    EXPECT_EQ(s.cat.checkDelete(TSectionTree::kAllGoodsId), TSectionCatalog::DeleteCheck::NotASection);
    // Hiding every article removes the goods refusal. After that, boots is refused only for its
    // subsection winter, while winter itself, now a childless section with only hidden goods, is
    // allowed.
    s.db.conn().execute(QStringLiteral("update Goods set hidden=-1"));
    EXPECT_EQ(s.cat.checkDelete(s.boots), TSectionCatalog::DeleteCheck::HasSubsections);
    ASSERT_EQ(s.cat.checkDelete(s.winter), TSectionCatalog::DeleteCheck::Allowed);
    // deleteSection answers with the parent of the removed section, here boots.
    EXPECT_EQ(s.cat.deleteSection(s.winter), s.boots);
    EXPECT_FALSE(s.cat.tree().contains(s.winter));
    EXPECT_EQ(s.db.value("Goods", art, "idtype").toInt(),
              s.boots);  // the hidden article keeps a section that exists
    // The row is gone from Types too, not only from the tree.
    EXPECT_TRUE(s.db.conn()
                    .scalar(QStringLiteral("select idtype from Types where idtype=:i"),
                            {{QStringLiteral("i"), s.winter}})
                    .isNull());
}

TEST(SectionCatalog, DropsOfSectionsAndGoods) {
    Shop s;
    // winter lies inside shoes' subtree, so the move is refused.
    EXPECT_FALSE(s.cat.moveSection(s.shoes, s.winter, false));  // into its own grandchild
    // kAllGoodsId is no section and cannot be a parent. A stored parent of 0 afterwards shows a
    // refused move writes nothing.
    EXPECT_FALSE(s.cat.moveSection(s.shoes, TSectionTree::kAllGoodsId, false));
    EXPECT_EQ(s.parentInDb(s.shoes), 0);
    EXPECT_TRUE(s.cat.moveSection(s.winter, s.clothes, false));
    EXPECT_EQ(s.parentInDb(s.winter), s.clothes);
    // On the indent: a sibling of the target, in the tree and in the database alike.
    EXPECT_TRUE(s.cat.moveSection(s.boots, s.clothes, true));
    // With the indent flag set, boots takes clothes' parent, 0 (top level), rather than becoming
    // clothes' child.
    EXPECT_EQ(s.parentInDb(s.boots), 0);
    EXPECT_EQ(s.cat.tree().parentOf(s.boots), 0);

    // Both articles are added after cat.load(). One moveGoods call rewrites idtype for each id in
    // the list.
    const qint64 a = s.db.addArticle(s.shoes, QStringLiteral("Шнурки"));
    const qint64 b = s.db.addArticle(s.shoes, QStringLiteral("Крем"));
    EXPECT_TRUE(s.cat.moveGoods({a, b}, s.clothes));
    EXPECT_EQ(s.db.value("Goods", a, "idtype").toInt(), s.clothes);
    EXPECT_EQ(s.db.value("Goods", b, "idtype").toInt(), s.clothes);
    // A list of goods cannot be dropped on the all-goods node either.
    EXPECT_FALSE(s.cat.moveGoods({a}, TSectionTree::kAllGoodsId));
}
