/*
 * Drives the goods catalogue window through the Catalogue fixture. Selecting tree items re-queries
 * the goods dataset, and the grid footer totals the rows shown. The tests walk the filter row, the
 * section commands with their message boxes, the order view and its caption, and the Mediator
 * command that collects the selected article ids. The selected section is kept in the registry
 * under "GoodsForm". M shortens TGoodsGrid for its column constants.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include "CatalogueFixture.h"
#include "core/IMyRegistry.h"
#include "core/Mediator.h"
#include "goods/GoodsViewMode.h"
#include "platform/data/Money.h"

using namespace goods;
using M = TGoodsGrid;

TEST(TGoodsForm, SectionsChooseTheGoodsAndTheFooterCountsThem) {
    Catalogue c;
    EXPECT_EQ(c.tree().topLevelItemCount(), 4);
    // The all-goods node heads the tree, and its caption starts with a blank.
    EXPECT_EQ(c.tree().topLevelItem(0)->text(0), QStringLiteral(" Все товары"));
    EXPECT_EQ(c.goods().recordCount(), 12);  // " Все товары" at the first opening
    // Selecting a section re-queries the goods. It also writes the section's id to the registry as
    // SelNodeID, checked below, which the next opening starts from.
    c.select(c.tools);
    EXPECT_EQ(c.goods().recordCount(), 2);  // the section and its subsection
    EXPECT_EQ(c.grid().footerText(M::colRecnomer), QStringLiteral("2"));
    // Money footers go through data::moneyText. Its thousands grouping makes 1100 an
    // eight-character text.
    EXPECT_EQ(c.grid().footerText(M::colRest1), data::moneyText(1100.0));
    EXPECT_EQ(c.grid().footerText(M::colRest1).size(), 8) << "thousands grouped: 1 100,00";
    EXPECT_EQ(c.grid().footerText(M::colZak), QStringLiteral("800,00"));
    // 300,00 equals the difference of the two totals above, 1100,00 − 800,00.
    EXPECT_EQ(c.grid().footerText(M::colProcent), QStringLiteral("300,00"));
    EXPECT_EQ(c.grid().footerText(M::colRest2), QStringLiteral("200,00"));
    EXPECT_EQ(CreateMyRegistry()->ReadInteger(QStringLiteral("GoodsForm"), QStringLiteral("SelNodeID"), 0),
              c.tools);

    // Ctrl adds a second section.
    c.tree().itemFor(c.paint)->setSelected(true);
    // A second selected item widens the query to an idtype in(...) list of both sections.
    EXPECT_EQ(c.goods().recordCount(), 12);
    EXPECT_TRUE(c.form->sectionCondition().contains(QStringLiteral("idtype in(")));

    // The code column sorts by number: 2 before 10.
    c.select(c.paint);
    // A click on the code title sorts by the numeric idgoods field rather than the shown text, so
    // 2 precedes 10.
    c.grid().horizontalHeader()->sectionClicked(M::colID);
    EXPECT_EQ(c.goods().sort(), QStringLiteral("idgoods"));
    QList<qint64> ids;
    for (int r = 0; r < c.goods().recordCount(); ++r)
        ids << c.goods().valueAt(r, c.goods().field(QStringLiteral("idgoods")).index()).toLongLong();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST(TGoodsForm, FilterRowFiltersAndTheTotalsFollow) {
    Catalogue c;
    c.select(c.paint);
    // A text entry with a blank is taken up to and including its first blank.
    c.grid().setFilterEntry(M::colMark, QStringLiteral("эмаль 1"));
    // "эмаль 1" keeps only "эмаль " and becomes a Like pattern with % on both sides.
    EXPECT_EQ(c.goods().filter(), QStringLiteral("(mark Like '%эмаль %')"));
    EXPECT_EQ(c.goods().recordCount(), 10);
    EXPECT_EQ(c.grid().footerText(M::colRecnomer), QStringLiteral("10"));
    // Conditions of several columns add up: ">=10" on the shop stock leaves one row.
    c.grid().setFilterEntry(M::colRest1, QStringLiteral(">=10"));
    EXPECT_EQ(c.goods().recordCount(), 1);
    EXPECT_EQ(c.grid().footerText(M::colRest1), data::moneyText(1000.0));
    // Resetting and applying again brings back the section's full list.
    c.grid().ResetColumnFilters();
    c.grid().ApplyColumnFilters();
    EXPECT_EQ(c.goods().recordCount(), 10);
}

TEST(TGoodsForm, SectionCommandsWithTheirRefusals) {
    Catalogue c;
    // queueInput answers the next input dialog. AddSection then creates the section and selects
    // it.
    c.dialogs->queueInput(QStringLiteral("Кисти"));
    c.form->AddSection();
    const int brushes = c.tree().selectedSectionId();
    EXPECT_GT(brushes, 0);
    EXPECT_EQ(c.tree().itemFor(brushes)->text(0), QStringLiteral("Кисти"));
    EXPECT_EQ(c.goods().state(), data::DatasetState::Insert);  // an empty section waits for its first article

    c.select(c.tools);
    // tools still holds goods, so deletion is refused with a message and its item stays.
    c.form->DeleteSection();
    ASSERT_TRUE(c.dialogs->last());
    EXPECT_EQ(c.dialogs->last()->text,
              QStringLiteral(
                  "Нельзя удалить непустой раздел. Перетащите товары в другой раздел и повторите попытку."));
    EXPECT_TRUE(c.tree().itemFor(c.tools));

    c.select(c.empty);
    // A section without goods or subsections is removed from the tree.
    c.form->DeleteSection();
    EXPECT_FALSE(c.tree().itemFor(c.empty));

    // Adding under " Все товары" is not offered.
    c.select(TSectionTree::kAllGoodsId);
    // Under the all-goods node, adding is disabled and inserting a row throws EAbort.
    EXPECT_FALSE(c.form->action(QStringLiteral("AddSubType"))->isEnabled());
    EXPECT_THROW(c.goods().insert(), EAbort);
}

TEST(TGoodsForm, ViewModeSwapsTheOrderColumn) {
    Catalogue c;
    EXPECT_TRUE(c.grid().isColumnHidden(M::colSold));
    EXPECT_FALSE(c.grid().isColumnHidden(M::colProcent));
    // Zakaz switches the shared view mode to Order. That shows colSold in place of colProcent and
    // renames the action. Closing the form returns the mode to Catalogue.
    c.form->Zakaz();
    EXPECT_EQ(currentViewMode(), ViewMode::Order);
    EXPECT_FALSE(c.grid().isColumnHidden(M::colSold));
    EXPECT_TRUE(c.grid().isColumnHidden(M::colProcent));
    EXPECT_EQ(c.form->action(QStringLiteral("Zakaz"))->text(), QStringLiteral("Справочник"));
    c.form->close();
    EXPECT_EQ(currentViewMode(), ViewMode::Catalogue);
}

TEST(TGoodsForm, SelectedIdListAndTheCommandListener) {
    Catalogue c;
    c.select(c.tools);
    // Row 1 is selected first and row 0 added to it, so the selection order differs from the row
    // order.
    c.grid().selectRowNumber(1, false);
    c.grid().selectRowNumber(0, true);
    const QString id1 = c.goods().valueAt(1, c.goods().field(QStringLiteral("ID")).index()).toString();
    const QString id0 = c.goods().valueAt(0, c.goods().field(QStringLiteral("ID")).index()).toString();
    Mediator::TGetSelectedIdgoodsCommand cmd;
    // Send hands the command to the registered listeners. The open form answers it and marks it
    // csDone.
    Mediator::Send(cmd);
    EXPECT_EQ(cmd.State(), Mediator::TCustomCommand::csDone);
    // Result lists the ID texts in selection order, each followed by a comma. Its leading blank
    // comes from the ID text itself.
    EXPECT_EQ(cmd.Result, id1 + QLatin1Char(',') + id0 + QLatin1Char(','));
    EXPECT_TRUE(cmd.Result.startsWith(QLatin1Char(' ')));
}
