#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>

#include "CatalogueFixture.h"
#include "fixtures/ModelCheck.h"
#include "goods/GoodsGridModel.h"

using namespace goods;
using M = TGoodsGridModel;

// The goods grid's model keeps every promise a Qt model makes (row counts that match what it
// announced, valid indexes, consistent data and headers) through the catalogue's everyday work.
TEST(TGoodsGridModel, PassesTheModelTesterWhileTheCatalogueWorks) {
    Catalogue c;
    ModelCheck check(c.grid().model());

    c.select(c.tools);
    c.tree().itemFor(c.paint)->setSelected(true);  // a second section
    c.grid().horizontalHeader()->sectionClicked(M::colMark);
    c.grid().horizontalHeader()->sectionClicked(M::colID);
    c.select(c.paint);
    c.grid().setFilterEntry(M::colMark, QStringLiteral("эмаль 1"));
    c.grid().setFilterEntry(M::colRest1, QStringLiteral(">=10"));
    c.grid().ResetColumnFilters();
    c.grid().ApplyColumnFilters();

    // A typed price, a new article stored, another one cancelled, the new one hidden again.
    c.goods().first();
    c.goods().edit();
    c.goods().setValue(QStringLiteral("price"), 120.0);
    c.goods().post();
    c.goods().insert();
    c.goods().setValue(QStringLiteral("mark"), QStringLiteral("Олифа"));
    c.goods().post();
    QCoreApplication::sendPostedEvents(c.form);
    c.goods().insert();
    c.goods().cancel();
    ASSERT_TRUE(c.goods().locate(QStringLiteral("mark"), QStringLiteral("Олифа")));
    c.goods().deleteRecord();  // nothing in stock: it may be hidden
    QCoreApplication::sendPostedEvents(c.form);

    // An empty section, the order-planning view and back, then the window goes.
    c.select(c.empty);
    c.select(c.paint);
    c.form->Zakaz();
    c.form->Zakaz();
    c.form->close();
    EXPECT_GT(c.grid().model()->columnCount(), 0);
}
