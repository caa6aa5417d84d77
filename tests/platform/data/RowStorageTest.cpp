/*
 * Tests two parts of the data layer. RowValues stores a row's cells compactly. The round-trip
 * tests check that each listed variant type, null and empty text included, comes back unchanged
 * after construction, set, growing past the end, copying and moving. The ReadingOnDemand tests use
 * the GoodsDb fixture with fetchOnDemand set. There, open checks the statement and the fields and
 * fires afterOpen but reads no rows. The first call that needs rows reads them, and this also
 * holds for a detail dataset whose master is still waiting.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "fixtures/CaseName.h"
#include "fixtures/GoodsDb.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/RowValues.h"

using namespace data;

// ---------------------------------------------------------------- compact rows

struct ValueCase {
    const char* name;
    QVariant value;
};

class RowValuesRoundTrip : public ::testing::TestWithParam<ValueCase> {};

// What goes into a row comes back with the same type and value, whatever sits beside it.
TEST_P(RowValuesRoundTrip, ValueComesBackUnchanged) {
    const QVariant v = GetParam().value;
    // The value sits between a text and an integer, so a spill into or from neighbouring cells of
    // other types would show.
    RowValues row(QVariantList{QStringLiteral("перед"), v, qlonglong(7)});
    EXPECT_EQ(row.at(1).typeId(), v.typeId());
    EXPECT_EQ(row.at(1), v);
    EXPECT_EQ(row.at(1).isNull(), v.isNull());
    // QVariant equality treats a null and an empty QString alike, so nullness is checked on its
    // own to keep the two cases apart.
    if (v.typeId() == QMetaType::QString) {
        EXPECT_EQ(row.at(1).toString().isNull(), v.toString().isNull());
    }
    // Set into a row that held a long text there, and into a new column at the end.
    RowValues edited(QVariantList{QString(40, u'ж'), QString(40, u'ж')});
    edited.set(1, v);
    edited.set(4, v);
    EXPECT_EQ(edited.at(1), v);
    EXPECT_EQ(edited.at(4), v);
    EXPECT_EQ(edited.at(0), QString(40, u'ж'));
    EXPECT_EQ(edited.size(), 5);
    EXPECT_FALSE(edited.at(3).isValid());
    const RowValues copy = edited;
    EXPECT_EQ(copy.toList(), edited.toList());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RowValuesRoundTrip,
    ::testing::Values(ValueCase{"null", QVariant()}, ValueCase{"big integer", QVariant(qlonglong(1) << 53)},
                      ValueCase{"negative integer", QVariant(qlonglong(-42))}, ValueCase{"int", QVariant(-7)},
                      ValueCase{"real", QVariant(4.995)}, ValueCase{"huge real", QVariant(1e308)},
                      ValueCase{"bool", QVariant(true)},
                      ValueCase{"ascii text", QVariant(QStringLiteral("K-12"))},
                      ValueCase{"latin text", QVariant(QStringLiteral("café"))},
                      ValueCase{"cyrillic text", QVariant(QStringLiteral("Гвоздь 4x90"))},
                      ValueCase{"empty text", QVariant(QStringLiteral(""))},
                      ValueCase{"null text", QVariant(QString())},
                      ValueCase{"date", QVariant(QDate(2024, 2, 29))},
                      ValueCase{"bytes", QVariant(QByteArray("\0\1\2", 3))}),
    CaseName());

TEST(RowValues, EditsOfTextsKeepTheOtherCellsAndCopiesApart) {
    RowValues row(QVariantList{QStringLiteral("a"), qlonglong(1), QStringLiteral("Шуруп")});
    // copy is taken before the edits and must keep the original three cells afterwards, so an edit
    // to one row never shows in another.
    RowValues copy = row;
    row.set(0, QStringLiteral("much longer text than before"));
    row.set(2, QStringLiteral("Ш"));
    // Cell 1 changes type twice, from integer to date to double, and only the last value counts.
    row.set(1, QDate(2020, 1, 1));
    row.set(1, 2.5);
    EXPECT_EQ(row.toList(),
              (QVariantList{QStringLiteral("much longer text than before"), 2.5, QStringLiteral("Ш")}));
    EXPECT_EQ(copy.toList(), (QVariantList{QStringLiteral("a"), qlonglong(1), QStringLiteral("Шуруп")}));
    // resize(1) drops the trailing cells, and the move then leaves copy with that single cell.
    row.resize(1);
    EXPECT_EQ(row.toList(), QVariantList{QStringLiteral("much longer text than before")});
    copy = std::move(row);
    EXPECT_EQ(copy.size(), 1);
}

// ---------------------------------------------------------------- reading on demand

class ReadingOnDemand : public GoodsDb {};

// Goods holds six rows here, so there are 7 after the insert below. Ordered by idgoods, the first
// mark is "Молоток".
TEST_F(ReadingOnDemand, OpenReadsNothingUntilTheRowsAreNeeded) {
    Dataset ds(QStringLiteral("Lazy"));
    ds.setConnection(conn);
    ds.setFetchOnDemand(true);
    // idgoods is declared in advance and mark comes only from the statement. fieldNames lists both
    // in statement order right after open, before any row is read.
    ds.addField(QStringLiteral("idgoods"), FieldType::AutoInc);
    ds.setSql(QStringLiteral("select idgoods, mark from Goods order by idgoods"));
    int opened = 0;
    ds.afterOpen = [&](Dataset&) { ++opened; };
    ds.open();
    EXPECT_TRUE(ds.isActive());
    EXPECT_FALSE(ds.rowsFetched());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ds.fieldNames(), QStringList({"idgoods", "mark"}));
    // A row written after the open is there: the rows are read when first needed.
    conn->execute(QStringLiteral("insert into Goods(mark) values('Новый')"));
    // recordCount is the first call that needs rows. It triggers the read and leaves the dataset
    // on the first row, which bof confirms.
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_TRUE(ds.rowsFetched());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.field(QStringLiteral("mark")).asString(), QStringLiteral("Молоток"));
    ds.last();
    EXPECT_EQ(ds.field(QStringLiteral("mark")).asString(), QStringLiteral("Новый"));
    // refresh rereads the rows and keeps the current row on the newly inserted last one.
    ds.refresh();
    EXPECT_EQ(ds.field(QStringLiteral("mark")).asString(), QStringLiteral("Новый"));
}

TEST_F(ReadingOnDemand, EveryWayInReadsTheRows) {
    // Each entry is one call that needs rows. recNo counts from 1, so last gives 6 and next from
    // the first row gives 2. valueAt takes a 0-based row and column, so (1, 0) is idgoods 2. The
    // filter idgoods > 4 leaves 5 and 6. An append counts the new row in the 7.
    const std::vector<std::pair<const char*, std::function<void(Dataset&)>>> ways = {
        {"value", [](Dataset& d) { EXPECT_EQ(d.field(QStringLiteral("idgoods")).asInteger(), 1); }},
        {"eof", [](Dataset& d) { EXPECT_FALSE(d.eof()); }},
        {"last",
         [](Dataset& d) {
             d.last();
             EXPECT_EQ(d.recNo(), 6);
         }},
        {"next",
         [](Dataset& d) {
             d.next();
             EXPECT_EQ(d.recNo(), 2);
         }},
        {"locate", [](Dataset& d) { EXPECT_TRUE(d.locate(QStringLiteral("idgoods"), 3)); }},
        {"lookup", [](Dataset& d) { EXPECT_EQ(d.lookupValue("idgoods", {2}, "idgoods").toInt(), 2); }},
        {"value at", [](Dataset& d) { EXPECT_EQ(d.valueAt(1, 0).toInt(), 2); }},
        {"filter",
         [](Dataset& d) {
             d.applyFilter(QStringLiteral("idgoods > 4"));
             EXPECT_EQ(d.recordCount(), 2);
         }},
        {"sort",
         [](Dataset& d) {
             d.setSort(QStringLiteral("idgoods DESC"));
             EXPECT_EQ(d.valueAt(0, 0).toInt(), 6);
         }},
        {"edit",
         [](Dataset& d) {
             d.edit();
             EXPECT_EQ(d.field(QStringLiteral("idgoods")).asInteger(), 1);
         }},
        {"append",
         [](Dataset& d) {
             d.append();
             EXPECT_EQ(d.recordCount(), 7);
         }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // A fresh dataset is opened for each way, so no earlier call has already read the rows.
        Dataset ds;
        ds.setConnection(conn);
        ds.setFetchOnDemand(true);
        ds.setSql(QStringLiteral("select idgoods, mark from Goods order by idgoods"));
        ds.open();
        way(ds);
        EXPECT_TRUE(ds.rowsFetched());
    }
}

// Deferring the rows does not defer the checks. A bad column comes from the database as
// EDatabaseError and a declared field missing from the result as EDatasetError. Both come from
// open, and the dataset stays inactive.
TEST_F(ReadingOnDemand, WrongStatementOrMissingFieldFailsAtOpen) {
    Dataset wrong;
    wrong.setConnection(conn);
    wrong.setFetchOnDemand(true);
    wrong.setSql(QStringLiteral("select nosuch from Goods"));
    EXPECT_THROW(wrong.open(), sql::EDatabaseError);
    EXPECT_FALSE(wrong.isActive());

    Dataset missing;
    missing.setConnection(conn);
    missing.setFetchOnDemand(true);
    missing.addField(QStringLiteral("notthere"), FieldType::Integer);
    missing.setSql(QStringLiteral("select idgoods from Goods"));
    EXPECT_THROW(missing.open(), EDatasetError);
    EXPECT_FALSE(missing.isActive());
}

// A detail of a master whose rows wait does not make the master read them; it takes the master's
// current row when it reads its own, and follows the master as before once both are read.
TEST_F(ReadingOnDemand, DetailOfAWaitingMasterFollowsItWhenRead) {
    Dataset master, detail;
    for (Dataset* d : {&master, &detail}) {
        d->setConnection(conn);
        d->setFetchOnDemand(true);
    }
    master.setSql(QStringLiteral("select idgoods from Goods order by idgoods"));
    // :idgoods is filled from the master's field of the same name through the DataSource.
    detail.setSql(QStringLiteral("select mark from Goods where idgoods = :idgoods"));
    DataSource source(&master);
    detail.setMasterSource(&source);
    master.open();
    detail.open();
    EXPECT_FALSE(master.rowsFetched());
    EXPECT_FALSE(detail.rowsFetched());
    // Reading the detail's field makes it read its rows. The master has read its rows too
    // afterwards, and its current first row supplies :idgoods.
    EXPECT_EQ(detail.field(QStringLiteral("mark")).asString(), QStringLiteral("Молоток"));
    EXPECT_TRUE(master.rowsFetched());
    // Moving the master to idgoods 2 makes the detail follow with that row's mark.
    master.next();
    EXPECT_EQ(detail.field(QStringLiteral("mark")).asString(), QStringLiteral("Гвозди 100"));
}
