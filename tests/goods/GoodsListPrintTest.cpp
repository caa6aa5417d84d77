/*
 * Drives the open catalogue window through Broker commands and a Mediator message. CapturedReports
 * keeps each preview instead of showing it. The test selects rows in the grid, prints the selected
 * and the whole stocktaking lists and then the goods list, and reads the captured pages as lists
 * of cell texts.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "core/Broker.h"
#include "core/BrokerCommands.h"
#include "core/Command.h"
#include "core/Mediator.h"
#include "fixtures/CapturedReports.h"

// The catalogue's print commands open the preview of the lists (captured here instead of shown).
TEST(GoodsListPrint, CatalogueCommandsPreviewTheGoodsAndStocktakingLists) {
    Catalogue c;
    CapturedReports captured;
    c.select(c.paint);
    // Row 4 is selected first and row 1 is added to it, so the selection order differs from the
    // row order.
    c.grid().selectRowNumber(4, false);
    c.grid().selectRowNumber(1, true);

    Broker::SendCommand(Broker::cmdPereuchetSelected);
    ASSERT_EQ(captured.shown().size(), 1u);
    const auto& selected = captured.last();
    EXPECT_TRUE(selected.title.startsWith(QStringLiteral("Переучет в разделе ")));
    const QStringList page = selected.pages[0];
    const auto name = [&](int row) {
        return c.goods().displayTextAt(row, c.goods().field(QStringLiteral("mark")).index());
    };
    ASSERT_TRUE(page.contains(name(4))) << page.join(QLatin1Char('|')).toStdString();
    // The cell two places before an article's name is its number in the list. Row 4 gets 1 and row
    // 1 gets 2, following the order of selection.
    EXPECT_EQ(page[page.indexOf(name(4)) - 2], QStringLiteral("1"));
    EXPECT_EQ(page[page.indexOf(name(1)) - 2], QStringLiteral("2"));
    // Row 2 was never selected, so it is left out of the list.
    EXPECT_FALSE(page.contains(name(2)));

    // The whole-list command prints every article of the section, down to "Эмаль 10".
    Broker::SendCommand(Broker::cmdPereuchetAll);
    EXPECT_TRUE(captured.last().pages[0].contains(QStringLiteral("Эмаль 10")));

    Mediator::TOpenGoodsRep report;
    Mediator::Send(report);
    // This is the third preview, after the two stocktaking lists.
    ASSERT_EQ(captured.shown().size(), 3u);
    EXPECT_TRUE(captured.last().title.startsWith(QStringLiteral("Список товаров  ")));
    EXPECT_TRUE(c.dialogs->shown().empty());  // no message instead of the list
}
