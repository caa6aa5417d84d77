#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include "core/IWaybillTarget.h"
#include "core/ModuleSeams.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/TestDatabase.h"
#include "goods/GoodsForm.h"
#include "goods/GoodsGrid.h"
#include "goods/TypesTree.h"
#include "goods/dmGoods.h"
#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/FrozenColumns.h"
#include "platform/ui/MenuButton.h"

using namespace goods;
using M = TGoodsGrid;

namespace {
// A catalogue window on the screen, with a few sections and articles.
struct ShownCatalogue {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    TestDatabase db;
    int tools = db.addSection(QStringLiteral("Инструмент"));
    int paint = db.addSection(QStringLiteral("Краски"));
    qint64 hammer = db.addArticle(tools, QStringLiteral("Молоток"), 300, 200, 2, 1);
    qint64 primer = 0;  // nothing in the shop, some in the warehouse
    TGoodsForm* form = nullptr;
    std::unique_ptr<TestDataModule> data;

    explicit ShownCatalogue(int width = 1200) {
        db.addArticle(tools, QStringLiteral("Ножовка"), 500, 400, 1, 0);
        for (int i = 1; i <= 10; ++i) db.addArticle(paint, QStringLiteral("Эмаль %1").arg(i), 100, 80, i, 0);
        primer = db.addArticle(paint, QStringLiteral("Грунт"), 50, 40, 0, 5);
        data = std::make_unique<TestDataModule>(db.path());
        form = new TGoodsForm(nullptr, **data);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->resize(width, 600);
        form->show();
        form->StartUp();
        settle();
    }
    ~ShownCatalogue() { delete form; }
    TGoodsGrid& grid() { return *form->goodsGrid(); }
    data::Dataset& goods() { return form->dmGoods()->mtbGds(); }
    QString currentMark() { return goods().value(QStringLiteral("mark")).toString(); }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QLineEdit* cellEditor() { return grid().viewport()->findChild<QLineEdit*>(); }
    void clickRow(int row, Qt::KeyboardModifiers mods = {}) {
        const QRect r = grid().visualRect(grid().model()->index(row, M::colMark));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, mods, r.center());
    }
    std::vector<int> selectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& i : grid().selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// An open waybill of a given kind and place that records what it was given.
struct FakeWaybill : IWaybillTarget {
    int idk = 2;
    int place = 1;
    QList<qint64> added;
    FakeWaybill() { TModuleSeams::instance().waybill = this; }
    ~FakeWaybill() override { TModuleSeams::instance().waybill = nullptr; }
    bool isOpen() const override { return true; }
    int kind() const override { return idk; }
    int idow() const override { return place; }
    void AddGoods(const QList<qint64>& ids) override { added += ids; }
};

int shownWidth(const QTableView& v) {
    int w = 0;
    for (int c = 0; c < v.model()->columnCount(); ++c)
        if (!v.isColumnHidden(c)) w += v.columnWidth(c);
    return w;
}
}  // namespace

TEST(TGoodsGrid, ColumnsFillTheWidthAndNoTitleIsCut) {
    ShownCatalogue c(1500);
    TGoodsGrid& g = c.grid();
    EXPECT_EQ(shownWidth(g), g.viewport()->width());
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(g.columnWidth(M::colChk), 24);  // the check marks do not grow
    EXPECT_GT(g.columnWidth(M::colMark), 3 * g.columnWidth(M::colCatnomer) / 2);
    for (int col : {int(M::colID), int(M::colCatnomer), int(M::colEdizm), int(M::colRest1)})
        EXPECT_GE(g.columnWidth(col), g.filterHeader()->titleMinimumWidth(col)) << col;
    // Titles have room for two lines above the filter row.
    EXPECT_GE(g.filterHeader()->height(), 3 * g.fontMetrics().lineSpacing());

    // The user widens the name: the columns after it give the room, the row still fits.
    const int id = g.columnWidth(M::colID);
    g.setColumnWidth(M::colMark, g.columnWidth(M::colMark) + 60);
    EXPECT_EQ(shownWidth(g), g.viewport()->width());
    EXPECT_EQ(g.columnWidth(M::colID), id);
    // A double click on the edge of a title fits the column to its contents.
    const int before = g.columnWidth(M::colCatnomer);
    emit g.horizontalHeader()->sectionHandleDoubleClicked(M::colCatnomer);
    EXPECT_NE(g.columnWidth(M::colCatnomer), before);
    EXPECT_GE(g.columnWidth(M::colCatnomer), g.horizontalHeader()->sectionSizeHint(M::colCatnomer));
}

// The name and the serial number take the width the window gains; the figures keep theirs.
TEST(TGoodsGrid, NamesTakeTheFreeWidth) {
    ShownCatalogue c(1200);
    TGoodsGrid& g = c.grid();
    const int price = g.columnWidth(M::colPrice), rest = g.columnWidth(M::colRest1),
              mark = g.columnWidth(M::colMark);
    c.form->resize(1800, 600);
    ShownCatalogue::settle();
    EXPECT_EQ(g.columnWidth(M::colPrice), price);
    EXPECT_EQ(g.columnWidth(M::colRest1), rest);
    EXPECT_GE(g.columnWidth(M::colMark), mark + 400);
    EXPECT_EQ(shownWidth(g), g.viewport()->width());
}

// The section tree is widened by the splitter's handle, and the grid gives way.
TEST(TGoodsGrid, SectionTreeCanBeWidened) {
    ShownCatalogue c(1366);
    auto* splitter = c.form->findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_GE(splitter->handleWidth(), 5);
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({450, total - 450});
    ShownCatalogue::settle();
    EXPECT_EQ(splitter->sizes().value(0), 450);
    EXPECT_EQ(shownWidth(c.grid()), c.grid().viewport()->width());
}

// The drop-down buttons of the toolbar are menu buttons with a clear arrow after the caption.
TEST(TGoodsGrid, ToolbarMenusOpenFromMenuButtons) {
    ShownCatalogue c;
    // The price-tag menu has a button only where its actions are registered (in the program).
    EXPECT_EQ(c.form->findChildren<QToolButton*>(QStringLiteral("tbxsbmCennicButton")).size(),
              c.form->findChildren<ui::MenuButton*>(QStringLiteral("tbxsbmCennicButton")).size());
    for (const char* name : {"tbxsbmDocsButton", "tbxsbmNcnkButton"}) {
        auto* b = c.form->findChild<ui::MenuButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_NE(b->menu(), nullptr) << name;
        EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup) << name;
        EXPECT_GE(b->sizeHint().width(),
                  b->fontMetrics().horizontalAdvance(b->text()) + ui::MenuButton::arrowRoom())
            << name;
    }
}

TEST(TGoodsGrid, FirstColumnsStayWhileScrollingSideways) {
    ShownCatalogue c(700);  // too narrow for all columns
    TGoodsGrid& g = c.grid();
    ui::FrozenColumns* fixed = g.frozenColumns();
    ASSERT_GT(g.horizontalScrollBar()->maximum(), 0);
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    c.settle();
    const int fixedWidth = g.columnWidth(M::colRecnomer) + g.columnWidth(M::colChk) + g.columnWidth(M::colID);
    EXPECT_TRUE(fixed->isVisible());
    EXPECT_EQ(fixed->geometry(), QRect(g.viewport()->x(), g.horizontalHeader()->y(), fixedWidth,
                                       g.horizontalHeader()->height() + g.viewport()->height()));
    EXPECT_EQ(fixed->verticalScrollBar()->value(), g.verticalScrollBar()->value());
    // The filter cells and the footer follow the scrolled columns; those of the fixed ones stay.
    QLineEdit* price = g.filterEditor(M::colPrice);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->x(), g.horizontalHeader()->sectionViewportPosition(M::colPrice) + 1);
    QWidget* footer = g.findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_TRUE(footer);
    auto cellX = [&](int col) {
        QWidget* cell = footer->findChild<QWidget*>(QStringLiteral("footer%1").arg(col));
        return cell->mapTo(footer, QPoint(0, 0)).x();
    };
    EXPECT_EQ(cellX(M::colRecnomer), 0);
    EXPECT_EQ(cellX(M::colRest2), g.horizontalHeader()->sectionViewportPosition(M::colRest2));
    // The code's filter cell is in the fixed titles and filters as before.
    QLineEdit* code = fixed->filterHeader()->filterEditor(M::colID);
    ASSERT_TRUE(code);
    EXPECT_FALSE(g.filterHeader()->filterEditor(M::colID));
    g.setFilterEntry(M::colID, QStringLiteral("12"));
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    EXPECT_EQ(c.goods().recordCount(), 1);
    // Columns move among the scrolling ones only.
    QHeaderView* titles = g.horizontalHeader();
    titles->moveSection(titles->visualIndex(M::colPrice), 1);
    EXPECT_EQ(titles->visualIndex(M::colPrice), int(M::colPrice));
    titles->moveSection(titles->visualIndex(M::colPrice), M::colMark);
    EXPECT_EQ(titles->visualIndex(M::colPrice), int(M::colMark));
    titles->moveSection(M::colMark, M::colPrice);
    // Going to a cell of a fixed column does not scroll back.
    const int scrolled = g.horizontalScrollBar()->value();
    g.setCurrentIndex(g.model()->index(0, M::colID));
    EXPECT_EQ(g.horizontalScrollBar()->value(), scrolled);
    // A click on a check-mark cell of the fixed columns marks the article.
    const QModelIndex mark = g.model()->index(0, M::colChk);
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(mark).center());
    EXPECT_EQ(c.db.conn().scalar(QStringLiteral("select count(*) from Goods where chk")).toInt(), 1);
    EXPECT_EQ(mark.data().toString(), QStringLiteral("✔"));
    // A click on the check-mark title (in the fixed titles) clears the marks everywhere.
    c.db.conn().execute(QStringLiteral("update Goods set chk=true"));
    emit fixed->filterHeader()->sectionClicked(M::colChk);
    EXPECT_EQ(c.db.conn().scalar(QStringLiteral("select count(*) from Goods where chk")).toInt(), 0);
}

TEST(TGoodsGrid, KeysSearchMoveOnAndSelect) {
    ShownCatalogue c;
    TGoodsGrid& g = c.grid();
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, M::colMark));
    // Typing searches in the current column.
    for (QChar ch : QStringLiteral("нож")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&g, &key);
    }
    EXPECT_EQ(c.currentMark(), QStringLiteral("Ножовка"));
    EXPECT_TRUE(c.selectedRows().empty());
    // Enter moves on to the next cell; after the last one to the name in the next row.
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.currentIndex().column(), int(M::colCatnomer));
    const int row = g.currentIndex().row();
    g.setCurrentIndex(g.model()->index(row, M::colRest2));
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.currentIndex(), g.model()->index(row + 1, M::colMark));

    // Rows picked with the mouse, then Shift+Down: the earlier selection goes, a new one starts.
    c.clickRow(2);
    c.clickRow(5, Qt::ControlModifier);
    EXPECT_EQ(c.selectedRows(), (std::vector<int>{2, 5}));
    EXPECT_EQ(g.toolTip(), QStringLiteral("Чтобы снять выделение строк, нажмите <Esc>"));
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(c.selectedRows(), (std::vector<int>{5, 6}));
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_TRUE(c.selectedRows().empty());
    EXPECT_EQ(g.toolTip(), QStringLiteral("Чтобы изменить значение в строке, нажмите <F2>"));
}

TEST(TGoodsGrid, EditingNamesAndNumbers) {
    ShownCatalogue c;
    TGoodsGrid& g = c.grid();
    c.form->typesTree()->selectSection(c.tools);
    c.settle();
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, M::colMark));
    ASSERT_EQ(c.currentMark(), QStringLiteral("Молоток"));
    // A name typed in small letters is stored with a capital; Enter goes on to the next cell.
    QTest::keyClick(&g, Qt::Key_F2);
    QLineEdit* editor = c.cellEditor();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("тест"));
    QTest::keyClick(editor, Qt::Key_Return);
    c.settle();
    EXPECT_EQ(g.currentIndex().column(), int(M::colCatnomer));
    // The name editor offers the names entered recently.
    g.setCurrentIndex(g.model()->index(1, M::colMark));
    QTest::keyClick(&g, Qt::Key_F2);
    ASSERT_TRUE(c.cellEditor());
    ASSERT_TRUE(c.cellEditor()->completer());
    EXPECT_EQ(c.cellEditor()->completer()->model()->index(0, 0).data().toString(), QStringLiteral("Тест"));
    QTest::keyClick(c.cellEditor(), Qt::Key_Escape);
    c.settle();
    // A price takes digits and one decimal comma; a point becomes the comma.
    g.setCurrentIndex(g.model()->index(0, M::colPrice));
    QTest::keyClick(&g, Qt::Key_F2);
    editor = c.cellEditor();
    ASSERT_TRUE(editor);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("12.5.3a"));
    EXPECT_EQ(editor->text(), QStringLiteral("12,53"));
    QTest::keyClick(editor, Qt::Key_Return);
    c.settle();
    QTest::keyClick(&g, Qt::Key_Down);  // leaving the row stores it
    c.settle();
    EXPECT_EQ(c.db.conn()
                  .scalar(QStringLiteral("select mark from Goods where idgoods=:i"),
                          {{QStringLiteral("i"), c.hammer}})
                  .toString(),
              QStringLiteral("Тест"));
    EXPECT_DOUBLE_EQ(c.db.conn()
                         .scalar(QStringLiteral("select price from Goods where idgoods=:i"),
                                 {{QStringLiteral("i"), c.hammer}})
                         .toDouble(),
                     12.53);
}

TEST(TGoodsGrid, EnterAddsToTheOpenWaybillUnlessTheStockIsGone) {
    ShownCatalogue c;
    FakeWaybill waybill;
    TGoodsGrid& g = c.grid();
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, M::colMark));
    ASSERT_EQ(c.currentMark(), QStringLiteral("Грунт"));
    // A shop sale: nothing in the shop, so nothing is added and the shop stock is framed in red.
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_TRUE(waybill.added.isEmpty());
    EXPECT_TRUE(g.model()->index(0, M::colRest1).data(data::DatasetModel::AlertRole).toBool());
    EXPECT_EQ(g.currentIndex().column(), int(M::colMark));  // Enter did not move on either
    // A transfer out of the warehouse, and a receipt, take it.
    waybill.place = 2;
    waybill.idk = 5;
    QTest::keyClick(&g, Qt::Key_Return);
    waybill.place = 1;
    waybill.idk = 1;
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(waybill.added, (QList<qint64>{c.primer, c.primer}));
    EXPECT_FALSE(g.model()->index(0, M::colRest1).data(data::DatasetModel::AlertRole).toBool());
}

// The goods configuration of the grid's model keeps to the rules through what the catalogue does to
// its rows: sections, filters, sorting, a new row, check marks, the order view and a reopening.
TEST(TGoodsGrid, ModelHoldsUnderTheModelTester) {
    ShownCatalogue c;
    TGoodsGrid& g = c.grid();
    QAbstractItemModelTester tester(g.datasetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto text = [&](int row, int column) { return g.cellText(g.model()->index(row, column)); };
    EXPECT_EQ(text(0, M::colRecnomer), QStringLiteral("1"));
    EXPECT_EQ(text(11, M::colRecnomer), QStringLiteral("12"));
    EXPECT_EQ(g.model()->headerData(M::colChk, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Чтобы сбросить все флажки, нажмите на заголовок столбца"));
    c.form->typesTree()->selectSection(c.tools);
    c.settle();
    ASSERT_EQ(c.goods().recordCount(), 2);
    EXPECT_EQ(text(0, M::colProcent), QStringLiteral("50,00 %"));
    g.setFilterEntry(M::colMark, QStringLiteral("нож"));
    EXPECT_EQ(c.goods().recordCount(), 1);
    g.setFilterEntry(M::colMark, QString());
    g.clickTitle(M::colPrice);
    g.clickTitle(M::colPrice);
    EXPECT_EQ(text(0, M::colMark), QStringLiteral("Ножовка"));

    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Insert);
    EXPECT_EQ(c.goods().state(), data::DatasetState::Insert);
    EXPECT_EQ(text(c.goods().currentRow(), M::colRecnomer), QStringLiteral("*"));
    ASSERT_TRUE(c.cellEditor());
    QTest::keyClick(c.cellEditor(), Qt::Key_Escape);
    c.settle();
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_EQ(c.goods().recordCount(), 2);

    g.toggleCheckMark(1, M::colChk);
    EXPECT_EQ(text(1, M::colChk), QStringLiteral("✔"));
    emit g.checkMarkTitleClicked(M::colChk);
    EXPECT_EQ(text(1, M::colChk), QString());
    c.form->Zakaz();
    c.form->Zakaz();
    QCoreApplication::postEvent(c.form, new QEvent(QEvent::Type(TGoodsForm::reopenGoodsEventType())));
    QCoreApplication::sendPostedEvents(c.form);
    EXPECT_EQ(g.model()->rowCount(), c.goods().recordCount());
}
