/*
 * Checks DatasetModel, the item model a DataSource links to a Dataset or MemTable, under
 * ModelCheck and QAbstractItemModelTester. The model follows the dataset's state: open, insert,
 * cancel, filter, sort, delete and close change its rows, and disabling the DataSource empties it.
 * Cell edits pass through setData into the dataset, which moves to that row and enters Edit. The
 * change reaches the table only when posted, and a refused value emits operationFailed. Columns
 * come from the dataset's visible fields or from an explicit list carrying titles, formats,
 * alignment and kinds such as row number, check mark and lookup.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "fixtures/GoodsDb.h"
#include "fixtures/ModelCheck.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/MemTable.h"

using namespace data;

class DatasetModelTest : public GoodsDb {
protected:
    // Fields are declared before setSql so the opened dataset uses their types, labels and
    // formats. hidden is marked invisible, which keeps it out of the default column list checked
    // below.
    void SetUp() override {
        GoodsDb::SetUp();
        ds.setConnection(conn);
        ds.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(InKey);
        ds.addField(QStringLiteral("mark"), FieldType::String, 255)
            .setDisplayLabel(QStringLiteral("название"));
        ds.addField(QStringLiteral("price"), FieldType::Float).setDisplayFormat(QStringLiteral("0.00"));
        ds.addField(QStringLiteral("rest1"), FieldType::Float).setDisplayFormat(QStringLiteral("0.####"));
        ds.addField(QStringLiteral("chk"), FieldType::Boolean);
        ds.addField(QStringLiteral("hidden"), FieldType::Boolean).setVisible(false);
        ds.setSql(
            QStringLiteral("select idgoods, mark, price, rest1, chk, hidden from Goods order by idgoods"));
    }
    Dataset ds;
};

TEST_F(DatasetModelTest, FollowsTheDatasetUnderTheModelTester) {
    DataSource source(&ds);
    DatasetModel model(&source);
    ModelCheck check(&model);
    // Before open the model has no rows, even though the source and the dataset are already
    // connected.
    EXPECT_EQ(model.rowCount(), 0);
    ds.open();
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.columns(), QStringList({"idgoods", "mark", "price", "rest1", "chk"}));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("название"));
    // Row 1 is idgoods 2 with price 4.996, and "0.00" rounds it to 5,00 with a comma separator.
    // With "0.####" trailing zeros are dropped, so rest1 shows 120 and -2.
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("5,00"));  // 4.996 with "0.00"
    EXPECT_EQ(model.index(1, 3).data().toString(), QStringLiteral("120"));
    EXPECT_EQ(model.index(4, 3).data().toString(), QStringLiteral("-2"));
    // Boolean fields become check boxes: a CheckStateRole value plus the user-checkable flag.
    // Numeric columns align right.
    EXPECT_EQ(model.index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(model.index(0, 4).flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    // Edits go through the dataset; the row is posted when the cursor leaves it.
    EXPECT_TRUE(model.setData(model.index(2, 2), QStringLiteral("7,5")));
    // setData moved the cursor to row 2 and left the dataset in Edit without posting. The cell
    // already shows the new value formatted by "0.00".
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_EQ(model.index(2, 2).data().toString(), QStringLiteral("7,50"));
    // A check box edit passes a Qt::CheckState through CheckStateRole. Row 3 is idgoods 4, whose
    // chk becomes 0 in the table after post.
    EXPECT_TRUE(model.setData(model.index(3, 4), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.currentRow(), 3);
    ds.post();
    EXPECT_DOUBLE_EQ(conn->scalar(QStringLiteral("select price from Goods where idgoods=3")).toDouble(), 7.5);
    EXPECT_EQ(conn->scalar(QStringLiteral("select chk from Goods where idgoods=4")).toInt(), 0);

    // Text that cannot be read as a number makes setData return false and emit operationFailed
    // exactly once. cancel() then discards the attempt before the next step.
    QSignalSpy failed(&model, &DatasetModel::operationFailed);
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("много")));
    EXPECT_EQ(failed.count(), 1);
    ds.cancel();

    ds.insert();
    // An unposted insert appears as an extra row flagged by PendingInsertRole, and cancel removes
    // it again.
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_TRUE(model.index(ds.currentRow(), 0).data(DatasetModel::PendingInsertRole).toBool());
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 6);
    // The filter keeps 2 of the 6 rows, and the descending sort puts the dearer one first.
    // Deleting idgoods 1 then leaves a single row.
    ds.applyFilter(QStringLiteral("(price > 10)"));
    EXPECT_EQ(model.rowCount(), 2);
    ds.setSort(QStringLiteral("price desc"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Молоток"));
    ds.locate(QStringLiteral("idgoods"), 1);
    ds.deleteRecord();
    EXPECT_EQ(model.rowCount(), 1);
    // Disabling the DataSource hides every row without closing the dataset, and enabling it shows
    // them again.
    source.setEnabled(false);
    EXPECT_EQ(model.rowCount(), 0);
    source.setEnabled(true);
    EXPECT_EQ(model.rowCount(), 1);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DatasetModelTest, ReadOnlyColumnsAndExplicitColumnsWithTitles) {
    DataSource source(&ds);
    DatasetModel model(&source);
    ModelCheck check(&model);
    ds.open();
    // An explicit field list replaces the default columns, so column 1 is now rest1, and setTitle
    // overrides its header. A read-only field makes its cell non-editable. A read-only model
    // column makes setData refuse the value without putting the dataset into Edit.
    model.setColumns({QStringLiteral("mark"), QStringLiteral("rest1")});
    model.setTitle(1, QStringLiteral("Магазин"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Магазин"));
    ds.field(QStringLiteral("rest1")).setReadOnly(true);
    EXPECT_FALSE(model.index(0, 1).flags() & Qt::ItemIsEditable);
    model.setColumnReadOnly(0, true);
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("x")));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

// Creating the model must not read cells. 100000 rows are appended and calcs is reset, after which
// building the model triggers no onCalcFields call. Reading the single cell for row 99999 triggers
// exactly one call and gives 199998.
TEST_F(DatasetModelTest, HundredThousandRowsOpenWithoutReadingCells) {
    MemTable mt;
    mt.addField(QStringLiteral("id"), FieldType::Integer);
    int calcs = 0;
    mt.addCalcField(QStringLiteral("twice"), FieldType::Integer);
    mt.onCalcFields = [&](Dataset& d) {
        ++calcs;
        d.setValue(QStringLiteral("twice"), d.field(QStringLiteral("id")).asInteger() * 2);
    };
    mt.open();
    // disableControls around the bulk append holds back notifications until enableControls.
    mt.disableControls();
    for (int i = 0; i < 100000; ++i) mt.appendRow({i});
    mt.enableControls();
    // The appends may themselves run onCalcFields, so the counter is cleared to count only the
    // model's reads.
    calcs = 0;
    DataSource source(&mt);
    DatasetModel model(&source);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(calcs, 0);
    EXPECT_EQ(model.index(99999, 1).data().toString(), QStringLiteral("199998"));
    EXPECT_EQ(calcs, 1);
}

// The kinds of grid columns: row numbers, check marks, a lookup edited by its key, a column format,
// an alert cell; the model keeps to the rules while rows come and go (the row numbers are the view's,
// so inserting a row changes no other row's data).
TEST_F(DatasetModelTest, GridColumnsUnderTheModelTester) {
    // units is the lookup source: edizm in goods is found by matching goods.ided against
    // units.ided and shows units.ed.
    Dataset units;
    units.setConnection(conn);
    units.setSql(QStringLiteral("select ided, ed from Edizm order by ided"));
    units.open();
    Dataset goods;
    goods.setConnection(conn);
    goods.addField(QStringLiteral("idgoods"), FieldType::AutoInc).setUpdateFlags(InKey);
    goods.addField(QStringLiteral("mark"), FieldType::String, 255);
    goods.addField(QStringLiteral("ided"), FieldType::Integer);
    goods.addField(QStringLiteral("zak"), FieldType::Float);
    goods.addField(QStringLiteral("chk"), FieldType::Boolean);
    goods.addLookupField(
        QStringLiteral("edizm"), FieldType::String, 50,
        LookupDef{&units, QStringLiteral("ided"), QStringLiteral("ided"), QStringLiteral("ed")});
    goods.setSql(QStringLiteral("select idgoods, mark, ided, zak, chk from Goods order by idgoods"));
    DataSource source(&goods);
    DatasetModel model(&source);
    // Fatal mode stops the test at the first broken model rule while rows change underneath.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The column list is given before goods opens. recnomer is neither declared on goods nor
    // selected by its SQL.
    model.setColumns(QList<GridColumn>{
        {.field = QStringLiteral("recnomer"), .kind = GridColumn::Kind::RowNumber},
        {.field = QStringLiteral("chk"), .title = QStringLiteral("✔"), .kind = GridColumn::Kind::CheckMark},
        {.field = QStringLiteral("mark"), .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("edizm")},
        {.field = QStringLiteral("zak"), .displayFormat = QStringLiteral("0.0 %")},
    });
    goods.open();
    ASSERT_EQ(model.rowCount(), 6);
    const auto text = [&](int row, int column) { return model.index(row, column).data().toString(); };
    // A check-mark column shows its title symbol for a true chk and empty text otherwise. It has
    // no check state and no edit or check flags, so it cannot be toggled.
    EXPECT_EQ(text(0, 1), QStringLiteral("✔"));
    EXPECT_EQ(text(1, 1), QString());
    EXPECT_FALSE(model.index(0, 1).data(Qt::CheckStateRole).isValid());  // a mark, not a check box
    EXPECT_FALSE(model.index(0, 1).flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.index(0, 0).flags() & Qt::ItemIsEditable);
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // An explicit alignment is returned unchanged, and the row-number column still reports right
    // alignment.
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    EXPECT_EQ(text(0, 4), QStringLiteral("100,0 %"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("✔"));

    // The unit column shows the unit's name and is edited by its key.
    EXPECT_EQ(text(1, 3), QStringLiteral("кг"));
    // EditRole gives the key 2 while DisplayRole shows the unit's name. setData with key 3 changes
    // ided, and the shown name follows at once.
    EXPECT_EQ(model.index(1, 3).data(Qt::EditRole).toInt(), 2);
    ASSERT_TRUE(model.index(1, 3).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(1, 3), 3));
    EXPECT_EQ(text(1, 3), QStringLiteral("м"));
    goods.post();
    // The posted change lands in the ided column of Goods.
    EXPECT_EQ(conn->scalar(QStringLiteral("select ided from Goods where idgoods=2")).toInt(), 3);

    // A cell set for attention until the cursor moves.
    model.setAlertCell(1, 3);
    // Only the chosen cell reports AlertRole, and moving the cursor to another row clears it.
    EXPECT_TRUE(model.index(1, 3).data(DatasetModel::AlertRole).toBool());
    EXPECT_FALSE(model.index(1, 2).data(DatasetModel::AlertRole).toBool());
    goods.moveTo(4);
    EXPECT_FALSE(model.index(1, 3).data(DatasetModel::AlertRole).toBool());

    // Rows come and go.
    goods.insert();
    // An insert shows as a seventh, pending row, and cancel removes it.
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_TRUE(model.index(goods.currentRow(), 0).data(DatasetModel::PendingInsertRole).toBool());
    goods.cancel();
    // Sorting idgoods descending puts idgoods 6 first, and its zak displays through "0.0 %" as 9,0
    // %.
    goods.setSort(QStringLiteral("idgoods DESC"));
    EXPECT_EQ(text(0, 4), QStringLiteral("9,0 %"));
    // -1 is the stored true value, so the filter keeps the 2 checked articles.
    goods.applyFilter(QStringLiteral("(chk = -1)"));
    EXPECT_EQ(model.rowCount(), 2);
    goods.close();
    EXPECT_EQ(model.rowCount(), 0);
}
