/*
 * Checks the grid filtering helpers against in-memory tables. It covers how sort columns added one
 * by one become a sort string that is also set on the dataset, and how the goods and journal
 * variants map display columns to key fields. It also covers how a typed entry becomes a filter
 * condition for each kind of field. Each test first points a filtering object at a table with
 * SetDataSet. The condition tests then apply the built text as the table's filter and compare the
 * marks of the rows that remain.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GoodsTables.h"
#include "goods/GoodsFiltering.h"
#include "platform/data/MemTable.h"
#include "shared/grid/FiltData.h"
#include "shared/grid/JrnlFiltering.h"

using data::FieldType;

namespace {

// Collects the mark of each row the dataset currently shows, in row order, so a filter's effect
// can be compared as a list of names.
QStringList marksOf(data::Dataset& ds) {
    QStringList marks;
    for (int row = 0; row < ds.recordCount(); ++row)
        marks << ds.valueAt(row, ds.field("mark").index()).toString();
    return marks;
}

TEST(FiltData, SortOrderFollowsTheFilteredColumns) {
    struct Case {
        std::shared_ptr<TFiltData> filtering;
        QStringList columns;
        QString sort;
    };
    // The goods variant writes ID as idgoods and puts mark right after the first sort column
    // unless mark is already listed, e.g. price then rest1 gives price,mark,rest1. The journal
    // variant writes person as idprsn. The base class keeps the names as given.
    const Case cases[] = {
        {std::make_shared<TGoodsFiltering>(), {"price", "rest1"}, "price,mark,rest1"},
        {std::make_shared<TGoodsFiltering>(), {"ID"}, "idgoods,mark"},
        {std::make_shared<TGoodsFiltering>(), {"mark"}, "mark"},
        {std::make_shared<TGoodsFiltering>(), {"mark", "ID"}, "mark,idgoods"},
        {std::make_shared<TJrnlFiltering>(), {"person", "idnakl"}, "idprsn,idnakl"},
        {std::make_shared<TFiltData>(), {"price", "mark"}, "price,mark"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, so no sort left from the previous case can leak into the
        // next one.
        data::MemTable journal;
        for (const char* name : {"idnakl", "idprsn", "person", "idgoods", "ID", "mark", "price", "rest1"})
            journal.addField(name, FieldType::Integer);
        journal.open();
        c.filtering->SetDataSet(&journal);
        c.filtering->ClearSort();
        for (const QString& column : c.columns) c.filtering->AddSortField(column);
        EXPECT_EQ(c.filtering->GetSort(), c.sort) << c.columns.join(',').toStdString();
        // The sort string is applied to the dataset itself, not only kept by the filtering object.
        EXPECT_EQ(journal.sort(), c.sort);
        c.filtering->ClearSort();
        EXPECT_TRUE(c.filtering->GetSort().isEmpty());
    }
}

TEST(FiltData, CodeColumnSortsByNumber) {
    GoodsTables t;
    TGoodsFiltering filtering;
    filtering.SetDataSet(&t.goods);
    filtering.AddSortField("ID");
    QList<int> ids;
    // ID holds the texts "10","2","3","4", where 10 would sort first as text. Reading idgoods
    // (field 0) as 2,3,4,10 shows the rows were ordered by number.
    for (int row = 0; row < t.goods.recordCount(); ++row) ids << t.goods.valueAt(row, 0).toInt();
    EXPECT_EQ(ids, (QList<int>{2, 3, 4, 10}));
}

TEST(FiltData, WorksOnTheDatasetItIsGiven) {
    TFiltData filtering;
    EXPECT_EQ(filtering.GetDataSet(), nullptr);
    filtering.AddSortField("mark");  // nothing to sort: no failure
    EXPECT_TRUE(filtering.GetSort().isEmpty());

    data::MemTable table;
    table.setFilterCaseInsensitive(false);
    filtering.SetDataSet(&table);
    EXPECT_EQ(filtering.GetDataSet(), &table);

    // A plain Dataset is accepted as well as a MemTable, and nullptr detaches again.
    data::Dataset query;
    filtering.SetDataSet(&query);
    EXPECT_EQ(filtering.GetDataSet(), &query);
    filtering.SetDataSet(nullptr);
    EXPECT_EQ(filtering.GetDataSet(), nullptr);
}

TEST(FiltData, ConditionsByFieldKindFilterTheRows) {
    GoodsTables t;
    TGoodsFiltering filtering;
    filtering.SetDataSet(&t.goods);
    struct Case {
        const char* field;
        const char* entry;
        const char* condition;
        QStringList marks;
    };
    // Text fields get a Like cut after the first blank ("abc def" keeps "abc ") and match
    // regardless of case. A float 5 becomes 4,995 up to but not including 5,005, so 4.995 and
    // 5.004 pass while 5.005 and 4.99 do not. An entry starting with an operator is passed
    // through. For the lookup edizm, "шт" gives ids 1 and 3 because "штука" matches too. An
    // unknown unit, a calculated field and a Boolean give no condition.
    const Case cases[] = {
        {"mark", "abc def", "(mark Like '%abc %')", {"Abc def", "abc  xyz"}},
        {"mark", "ABC", "(mark Like '%ABC%')", {"Abc def", "abc  xyz", "xabcx"}},
        {"price", "5", "(price >= 4,995) and (price < 5,005)", {"Abc def", "abc  xyz"}},
        {"rest2", "<=100", "(rest2 <=100)", {"abc  xyz", "xabcx", "Другое"}},
        {"idgoods", "10", "(idgoods = 10)", {"Abc def"}},
        {"edizm", "шт", "(ided = 1 or ided = 3)", {"Abc def", "xabcx", "Другое"}},
        {"edizm", "л", "", {}},
        {"procent", "5", "", {}},
        {"done", "1", "", {}},
    };
    for (const auto& c : cases) {
        const QString condition =
            filtering.BuildCondition(t.goods.field(c.field), QString::fromUtf8(c.entry));
        EXPECT_EQ(condition, QString::fromUtf8(c.condition)) << c.field << " " << c.entry;
        // An empty condition would clear the filter rather than test anything, so the row check is
        // skipped.
        if (condition.isEmpty()) continue;
        t.goods.applyFilter(condition);
        EXPECT_EQ(marksOf(t.goods), c.marks) << c.condition;
        // Clears the filter so the next case starts again from all four rows.
        t.goods.applyFilter(QString());
    }
}

TEST(FiltData, LookupConditionLeavesTheLookupListAsItWas) {
    GoodsTables t;
    // The units table carries its own filter before the lookup condition is built. The base
    // TFiltData must search the units for "кг" and leave that filter as it was, with the same two
    // visible rows.
    t.units.applyFilter("ided < 3");
    TFiltData filtering;
    filtering.SetDataSet(&t.goods);
    EXPECT_EQ(filtering.BuildCondition(t.goods.field("edizm"), "кг"), "(ided = 2)");
    EXPECT_TRUE(t.units.isFiltered());
    EXPECT_EQ(t.units.filter(), "ided < 3");
    EXPECT_EQ(t.units.recordCount(), 2);
}

}  // namespace
