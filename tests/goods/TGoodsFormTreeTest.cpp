#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include "CatalogueFixture.h"
#include "core/GoodsMime.h"
#include "core/IMyRegistry.h"
#include "goods/GoodsSql.h"
#include "platform/data/DataDriver.h"

using namespace goods;

namespace {
QString selectSql(Catalogue& c) {
    return c.form->dmGoods()->dtdrvGds().sql(data::DataDriver::Statement::Select);
}
QPoint centreOf(Catalogue& c, int idtype) {
    return c.tree().visualItemRect(c.tree().itemFor(idtype)).center();
}
}  // namespace

TEST(TGoodsFormTree, StartSelectionAndWhatASectionOpensWith) {
    Catalogue c(false);
    // A section deleted since the last run: the catalogue opens on " Все товары".
    CreateMyRegistry()->WriteInteger(QStringLiteral("GoodsForm"), QStringLiteral("SelNodeID"), 999);
    c.open();
    EXPECT_EQ(c.tree().selectedSectionId(), TSectionTree::kAllGoodsId);
    EXPECT_FALSE(c.form->action(QStringLiteral("DelType"))->isEnabled());

    // A section with a subsection: the goods of both, by name.
    c.select(c.tools);
    EXPECT_TRUE(selectSql(c).endsWith(
        QStringLiteral("where not hidden  and  (idtype in(%1,%2,))  order by mark").arg(c.tools).arg(c.saws)))
        << selectSql(c).toStdString();
    EXPECT_TRUE(c.form->action(QStringLiteral("DelType"))->isEnabled());

    // An empty section waits for its first article; the next opening returns to it.
    c.select(c.empty);
    EXPECT_EQ(c.goods().state(), data::DatasetState::Insert);
    c.open();
    EXPECT_EQ(c.tree().selectedSectionId(), c.empty);

    // " Все товары" with no goods at all: nothing is started.
    c.db.conn().execute(QStringLiteral("update Goods set hidden=-1"));
    c.select(TSectionTree::kAllGoodsId);
    EXPECT_TRUE(c.goods().isEmpty());
    EXPECT_FALSE(c.goods().isEditing());
    EXPECT_TRUE(c.dialogs->shown().empty());
}

TEST(TGoodsFormTree, SectionDialogsAndCancelledInput) {
    Catalogue c;
    c.select(c.tools);
    c.dialogs->queueInput(QStringLiteral("Лобзики"));
    c.form->AddSubsection();
    const int jigsaws = c.tree().selectedSectionId();
    EXPECT_EQ(c.dialogs->last()->caption, QStringLiteral("Введите название подраздела"));
    ASSERT_NE(c.tree().itemFor(jigsaws), nullptr);
    EXPECT_EQ(c.tree().itemFor(jigsaws)->parent(), c.tree().itemFor(c.tools));
    // Siblings stay sorted: "Лобзики" before "Пилы".
    EXPECT_EQ(c.tree().itemFor(c.tools)->child(0)->text(0), QStringLiteral("Лобзики"));

    c.dialogs->queueInput(QStringLiteral("Ящики"));
    c.form->RenameSection();
    EXPECT_EQ(c.dialogs->last()->caption, QStringLiteral("Введите название раздела"));
    EXPECT_EQ(c.tree().itemFor(c.tools)->child(1)->text(0), QStringLiteral("Ящики"));

    // No answer: the dialog is cancelled and nothing is written.
    const int sections = c.db.conn().scalar(QStringLiteral("select Count(*) from Types")).toInt();
    c.form->AddSection();
    c.form->RenameSection();
    EXPECT_EQ(c.db.conn().scalar(QStringLiteral("select Count(*) from Types")).toInt(), sections);
    EXPECT_EQ(c.tree().itemFor(jigsaws)->text(0), QStringLiteral("Ящики"));
}

TEST(TGoodsFormTree, WhatMayBeDroppedWhere) {
    Catalogue c;
    c.form->show();
    c.tree().expandAll();
    std::unique_ptr<QMimeData> section(GoodsMime::sectionData(c.saws));
    std::unique_ptr<QMimeData> articles(GoodsMime::goodsData({1}));
    const QPoint paint = centreOf(c, c.paint);
    EXPECT_TRUE(c.tree().acceptsDrop(paint, section.get(), &c.tree()));
    EXPECT_TRUE(c.tree().acceptsDrop(paint, articles.get(), &c.grid()));
    EXPECT_FALSE(c.tree().acceptsDrop(centreOf(c, TSectionTree::kAllGoodsId), section.get(), &c.tree()));
    // Only this window's tree and grid are sources.
    EXPECT_FALSE(c.tree().acceptsDrop(paint, articles.get(), nullptr));
    EXPECT_FALSE(c.tree().acceptsDrop(paint, section.get(), &c.grid()));

    // The label takes a dropped section under the node; the indent left of it puts it beside.
    EXPECT_FALSE(c.tree().dropPlaceAt(paint).onIndent);
    const QRect label = c.tree().visualItemRect(c.tree().itemFor(c.paint));
    const TTypesTree::DropPlace indent = c.tree().dropPlaceAt(QPoint(label.left() - 4, label.center().y()));
    EXPECT_EQ(indent.target, c.paint);
    EXPECT_TRUE(indent.onIndent);
}

TEST(TGoodsFormTree, DroppedSectionsAndGoodsMove) {
    Catalogue c;
    // Onto its own subsection: nothing happens.
    emit c.tree().sectionDropped(c.tools, c.saws, false);
    EXPECT_EQ(c.tree().itemFor(c.saws)->parent(), c.tree().itemFor(c.tools));
    // On the indent of a top-level section: a top-level sibling, in the tree and in Types.
    emit c.tree().sectionDropped(c.saws, c.paint, true);
    EXPECT_EQ(c.tree().itemFor(c.saws)->parent(), nullptr);
    EXPECT_EQ(c.tree().selectedSectionId(), c.saws);
    c.open();
    EXPECT_EQ(c.tree().itemFor(c.saws)->parent(), nullptr);

    // Articles dropped on a section go there; the list is read again and the row selection cleared.
    c.select(c.tools);
    ASSERT_EQ(c.goods().recordCount(), 1);
    const qint64 hammer = c.goods().value(QStringLiteral("idgoods")).toLongLong();
    c.grid().selectRowNumber(0, false);
    emit c.tree().goodsDropped({hammer}, c.paint);
    EXPECT_EQ(c.db.value("Goods", hammer, "idtype").toInt(), c.paint);
    EXPECT_EQ(c.goods().state(), data::DatasetState::Browse);
    EXPECT_TRUE(c.grid().selectedRowsInOrder().empty());
    c.select(c.paint);
    EXPECT_EQ(c.goods().recordCount(), 11);
}

TEST(TGoodsFormTree, KeysAndTheSectionPathHint) {
    Catalogue c;
    c.form->show();
    c.select(c.tools);
    c.tree().itemFor(c.tools)->setExpanded(false);
    QTest::keyClick(&c.tree(), Qt::Key_Return);
    EXPECT_TRUE(c.tree().itemFor(c.tools)->isExpanded());
    QTest::keyClick(&c.tree(), Qt::Key_Return);
    EXPECT_FALSE(c.tree().itemFor(c.tools)->isExpanded());
    QTest::keyClick(&c.tree(), Qt::Key_Right);
    EXPECT_EQ(c.grid().currentIndex().column(), TGoodsGrid::colMark);
    EXPECT_EQ(c.tree().selectedSectionId(), c.tools);  // the key went to the grid, not the tree

    // The path of the current article shows half a second after the row last changed.
    c.goods().locate(QStringLiteral("mark"), QStringLiteral("Ножовка"));
    QTimer* hint = c.form->dmGoods()->hintTimer();
    EXPECT_TRUE(hint->isActive());
    EXPECT_EQ(hint->interval(), 500);
    QMetaObject::invokeMethod(hint, "timeout");
    EXPECT_EQ(c.form->hintPanel()->text(), QStringLiteral("Инструмент\\Пилы"));
}

TEST(TGoodsFormTree, AnArticleTypedIntoAnEmptySection) {
    Catalogue c;
    c.form->show();
    QApplication::setActiveWindow(c.form);
    c.select(c.empty);
    c.tree().setFocus();
    QTest::keyClick(&c.tree(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "grunt GF-021");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the name is taken
    QCoreApplication::processEvents();  // the view takes the editor's value after the key
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // and the row stored
    EXPECT_EQ(c.goods().state(), data::DatasetState::Browse);
    const qint64 id = c.goods().value(QStringLiteral("idgoods")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(c.goods().value(QStringLiteral("mark")).toString(), QStringLiteral("Grunt GF-021"));
    EXPECT_EQ(c.db.value("Goods", id, "idtype").toInt(), c.empty);
}
