/*
 * Tests the filtering helpers that sort a dataset and turn a typed entry into a filter condition.
 * A helper is bound to a dataset with SetDataSet; sort fields are then added one at a time and
 * applied to that dataset. BuildCondition returns a condition text for a field and an entry, and
 * the test applies that condition to the dataset to check which rows remain. The goods and journal
 * variants map some columns to other fields and add their own sort keys.
 */
#include <gtest/gtest.h>

#include <memory>

#include "grid/FiltData.h"
#include "grid/GoodsFiltering.h"
#include "grid/JrnlFiltering.h"
#include "platform/data/MemTable.h"

using data::FieldType;

namespace {

// A small goods list in memory, with the unit of measure looked up from a units table.
struct GoodsTables {
    // units is declared first, so it already exists when the lookup field of goods refers to it.
    data::MemTable units{QStringLiteral("mtbEd")};
    data::MemTable goods{QStringLiteral("mtbGds")};

    GoodsTables() {
        units.addField("ided", FieldType::Integer);
        units.addField("ed", FieldType::String, 50);
        units.open();
        units.appendRow({1, "шт"});
        units.appendRow({2, "кг"});
        units.appendRow({3, "штука"});

        goods.addField("idgoods", FieldType::Integer);
        goods.addField("ID", FieldType::String, 255);
        goods.addField("mark", FieldType::String, 255);
        goods.addField("ided", FieldType::Integer);
        goods.addField("price", FieldType::Float);
        goods.addField("rest1", FieldType::Float);
        goods.addField("rest2", FieldType::Float);
        goods.addField("done", FieldType::Boolean);
        goods.addCalcField("procent", FieldType::Float);
        // edizm is not stored: it shows the unit name looked up from units by ided.
        goods.addLookupField("edizm", FieldType::String, 50, data::LookupDef{&units, "ided", "ided", "ed"});
        goods.open();
        // The prices 4.995, 5.004, 5.005 and 4.99 lie around the half-cent edges of the price
        // condition tested below.
        goods.appendRow({10, "10", "Abc def", 1, 4.995, 1.0, 150.0, 0});
        goods.appendRow({2, "2", "abc  xyz", 2, 5.004, 2.0, 100.0, 0});
        goods.appendRow({3, "3", "xabcx", 3, 5.005, 3.0, 99.5, 0});
        goods.appendRow({4, "4", "Другое", 1, 4.99, 4.0, 20.0, -1});
    }
};

// Collects the mark of every row in the dataset's present order, after any filter.
QStringList marksOf(data::Dataset& ds) {
    QStringList marks;
    for (int row = 0; row < ds.recordCount(); ++row) marks << ds.valueAt(row, ds.field("mark").index()).toString();
    return marks;
}

TEST(FiltData, SortOrderFollowsTheFilteredColumns) {
    struct Case {
        std::shared_ptr<TFiltData> filtering;
        QStringList columns;
        QString sort;
    };
    // Goods filtering sorts ID by idgoods and puts mark after the first column unless mark is that
    // column; journal filtering sorts person by idprsn; the base class uses the columns as given.
    const Case cases[] = {
        {std::make_shared<TGoodsFiltering>(), {"price", "rest1"}, "price,mark,rest1"},
        {std::make_shared<TGoodsFiltering>(), {"ID"}, "idgoods,mark"},
        {std::make_shared<TGoodsFiltering>(), {"mark"}, "mark"},
        {std::make_shared<TGoodsFiltering>(), {"mark", "ID"}, "mark,idgoods"},
        {std::make_shared<TJrnlFiltering>(), {"person", "idnakl"}, "idprsn,idnakl"},
        {std::make_shared<TFiltData>(), {"price", "mark"}, "price,mark"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, holding every column that any case names, so no sort from
        // an earlier case carries over.
        data::MemTable journal;
        for (const char* name : {"idnakl", "idprsn", "person", "idgoods", "ID", "mark", "price", "rest1"})
            journal.addField(name, FieldType::Integer);
        journal.open();
        c.filtering->SetDataSet(&journal);
        c.filtering->ClearSort();
        for (const QString& column : c.columns) c.filtering->AddSortField(column);
        EXPECT_EQ(c.filtering->GetSort(), c.sort) << c.columns.join(',').toStdString();
        // The dataset itself holds the same sort text.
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
    // Column 0 is idgoods. Sorting the codes "10", "2", "3", "4" as text would put 10 first;
    // sorting by number puts it last.
    for (int row = 0; row < t.goods.recordCount(); ++row) ids << t.goods.valueAt(row, 0).toInt();
    EXPECT_EQ(ids, (QList<int>{2, 3, 4, 10}));
}

TEST(FiltData, WorksOnTheDatasetItIsGiven) {
    TFiltData filtering;
    EXPECT_EQ(filtering.GetDataSet(), nullptr);
    // With no dataset bound, adding a sort field neither fails nor records a sort.
    filtering.AddSortField("mark");  // nothing to sort: no failure
    EXPECT_TRUE(filtering.GetSort().isEmpty());

    data::MemTable table;
    table.setFilterCaseInsensitive(false);
    filtering.SetDataSet(&table);
    EXPECT_EQ(filtering.GetDataSet(), &table);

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
    // Traces: "abc def" gives '%abc %', and the case-insensitive Like keeps "Abc def" and "abc
    // xyz" but not "xabcx"; "5" gives 4.995 ≤ price < 5.005, which keeps 4.995 and 5.004 but not
    // 5.005 or 4.99; "<=100" passes its operator through; "шт" matches units 1 and 3 (шт and
    // штука); an unknown unit, the calculated procent and the boolean done give no condition.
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
        const QString condition = filtering.BuildCondition(t.goods.field(c.field), QString::fromUtf8(c.entry));
        EXPECT_EQ(condition, QString::fromUtf8(c.condition)) << c.field << " " << c.entry;
        // An empty condition is never applied; those cases expect no rows.
        if (condition.isEmpty()) continue;
        t.goods.applyFilter(condition);
        EXPECT_EQ(marksOf(t.goods), c.marks) << c.condition;
        // Clears the filter so that the next case starts from all four rows.
        t.goods.applyFilter(QString());
    }
}

TEST(FiltData, LookupConditionLeavesTheLookupListAsItWas) {
    GoodsTables t;
    // The units table has its own filter, which hides unit 3.
    t.units.applyFilter("ided < 3");
    TFiltData filtering;
    filtering.SetDataSet(&t.goods);
    // The lookup gives ided 2 for "кг", and afterwards the units table still has its filter text
    // and its two rows.
    EXPECT_EQ(filtering.BuildCondition(t.goods.field("edizm"), "кг"), "(ided = 2)");
    EXPECT_TRUE(t.units.isFiltered());
    EXPECT_EQ(t.units.filter(), "ided < 3");
    EXPECT_EQ(t.units.recordCount(), 2);
}

}  // namespace
