/*
 * Tests the goods data module against a test database: putting a new article under the chosen
 * section, refusing inserts and blank names, hiding articles instead of deleting them, and
 * building the section path hint. GoodsModule connects a TdmGoods to the database and to a section
 * chooser that the test controls, and each test opens the goods dataset before it edits anything.
 * Warnings are checked through the scripted dialogs, and tests that expect no box also check that
 * none was shown.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TestDatabase.h"
#include "goods/GoodsSql.h"
#include "goods/dmGoods.h"
#include "platform/data/DataDriver.h"
#include "platform/data/Dataset.h"

using namespace goods;

namespace {
// Members are initialised in declaration order, so db must come first: the unit, the section and
// dm all use it, and selected copies section.
struct GoodsModule {
    TestDatabase db;
    int pieces = db.addUnit(QStringLiteral("шт"));
    int section = db.addSection(QStringLiteral("Посуда"));
    int selected = section;
    TdmGoods dm{nullptr, db.connPtr()};
    GoodsModule() {
        // The module asks this lambda for the current section, so a test can change selected later
        // (as -1 for all goods) and the next insert sees the new value.
        dm.setSelectedSectionSource([this] { return selected; });
        // Sections are loaded before any goods are opened; the path test reloads them after it
        // adds a subsection.
        dm.sections().load();
    }
    data::Dataset& t() { return dm.mtbGds(); }
    void openSection() {
        // The section id is passed as a comma-terminated id list, in catalogue mode.
        dm.openGoods(GoodsSql::selectForCondition(
            GoodsSql::sectionCondition(QString::number(section) + QLatin1Char(','), ViewMode::Catalogue)));
    }
};
}  // namespace

TEST(TdmGoods, NewArticleGoesToTheSelectedSectionAndIsReadBack) {
    ScriptedDialogsScope dialogs;
    GoodsModule m;
    m.openSection();
    QSignalSpy changed(&m.dm, &TdmGoods::goodsChanged);
    m.t().insert();
    m.t().field(QStringLiteral("mark")).setEditText(QStringLiteral("тарелка"));
    m.t().setValue(QStringLiteral("price"), 150.0);
    m.t().setValue(QStringLiteral("zak"), 100.0);
    m.t().post();
    const qint64 id = m.t().value(QStringLiteral("idgoods")).toLongLong();
    EXPECT_GT(id, 0);
    // The name is stored with its first letter raised: "тарелка" is read back as "Тарелка".
    EXPECT_EQ(m.t().value(QStringLiteral("mark")).toString(), QStringLiteral("Тарелка"));
    // The code column is the id with one leading blank, so id 7 reads " 7".
    EXPECT_EQ(m.t().value(QStringLiteral("ID")).toString(), QLatin1Char(' ') + QString::number(id));
    // Margin from price and purchase cost: (150 − 100) / 100 × 100 = 50.
    EXPECT_DOUBLE_EQ(m.t().value(QStringLiteral("procent")).toDouble(), 50.0);
    EXPECT_EQ(m.db.value("Goods", id, "idtype").toInt(), m.section);
    // The whole insert, edit and post sequence gives exactly one goodsChanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST(TdmGoods, NoInsertUnderAllGoodsAndNoBlankName) {
    ScriptedDialogsScope dialogs;
    GoodsModule m;
    m.selected = -1;
    m.dm.openGoods(GoodsSql::selectForCondition(QString()));
    // With no section selected (-1), the insert is refused with EAbort and no dialog, and the
    // dataset does not stay in edit mode.
    EXPECT_THROW(m.t().insert(), EAbort);
    EXPECT_FALSE(m.t().isEditing());
    EXPECT_TRUE(dialogs->shown().empty());

    m.selected = m.section;
    m.t().insert();
    // A single blank counts as an empty name: the post aborts after one warning, and nothing
    // reaches the Goods table.
    m.t().setValue(QStringLiteral("mark"), QStringLiteral(" "));
    EXPECT_THROW(m.t().post(), EAbort);
    EXPECT_FALSE(m.t().isEditing());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Название товара не может быть пустой строкой."));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Внимание"));
    EXPECT_EQ(m.db.conn().scalar(QStringLiteral("select Count(*) from Goods")).toInt(), 0);
}

TEST(TdmGoods, DeletingHidesOnlyWithoutStock) {
    ScriptedDialogsScope dialogs;
    GoodsModule m;
    const qint64 minus = m.db.addArticle(m.section, QStringLiteral("Вилка"), 10, 5, -2, 0);
    const qint64 half = m.db.addArticle(m.section, QStringLiteral("Ложка"), 10, 5, 0, 0.5);
    m.openSection();
    QSignalSpy changed(&m.dm, &TdmGoods::goodsChanged);

    ASSERT_TRUE(m.t().locate(QStringLiteral("idgoods"), half));
    // The article made with 0.5 counts as having stock: the delete is refused with an error box,
    // the row stays, and its hidden flag is untouched.
    EXPECT_THROW(m.t().deleteRecord(), EAbort);
    EXPECT_EQ(m.t().recordCount(), 2);
    EXPECT_FALSE(m.db.value("Goods", half, "hidden").toBool());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Товар имеет остатки. Удаление запрещено."));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));

    ASSERT_TRUE(m.t().locate(QStringLiteral("idgoods"), minus));
    // The article made with -2 leaves the dataset, but in the table only its hidden flag changes.
    m.t().deleteRecord();
    EXPECT_EQ(m.t().recordCount(), 1);
    EXPECT_TRUE(m.db.value("Goods", minus, "hidden").toBool());
    EXPECT_EQ(m.db.conn().scalar(QStringLiteral("select Count(*) from Goods")).toInt(), 2);  // never removed
    // The refused delete and the successful one together give one goodsChanged.
    EXPECT_EQ(changed.count(), 1);
}

TEST(TdmGoods, PathOfTheCurrentArticle) {
    GoodsModule m;
    const int cups = m.db.addSection(QStringLiteral("Чашки"), m.section);
    m.db.addArticle(cups, QStringLiteral("Чашка"));
    // Reloaded so that the new subsection is known when the path is built.
    m.dm.sections().load();
    m.dm.openGoods(GoodsSql::selectForCondition(QString()));
    QSignalSpy hint(&m.dm, &TdmGoods::hintChanged);
    // The timer is stopped first so that the single signal counted comes from the direct call
    // below.
    m.dm.hintTimer()->stop();
    m.dm.ShowGoodsPath();
    ASSERT_EQ(hint.count(), 1);
    // The path runs from the top section down to the article's own section, joined by a backslash.
    EXPECT_EQ(hint.at(0).at(0).toString(), QStringLiteral("Посуда\\Чашки"));
}
