/*
 * Table-driven checks of shared helpers: Russian month names, days in a month, blank and character
 * cleanup, decimal-key filtering for line edits and grid editors, list and variant parsing, and
 * the tree helpers that read node ids from item data. Each test pairs inputs with expected
 * outputs. The widget tests drive a real QLineEdit, QTreeWidget and QStandardItemModel.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>

#include "core/CommonFunctions.h"
#include "core/DecimalKeyFilter.h"

namespace {

TEST(MonthNames, Table) {
    const char* nominative[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // Genitive forms carry a space on both sides so they can sit between a day and a year.
    const char* genitive[] = {" января ", " февраля ", " марта ",    " апреля ",  " мая ",    " июня ",
                              " июля ",   " августа ", " сентября ", " октября ", " ноября ", " декабря "};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(MonthName(m), QString::fromUtf8(nominative[m - 1]));
        EXPECT_EQ(MonthNameGenitive(m), QString::fromUtf8(genitive[m - 1]));
    }
    // Any month outside 1–12, including 0 and negatives, gives the same no-data text.
    for (int m : {0, 13, -1, 100}) {
        EXPECT_EQ(MonthName(m), "нет данных");
        EXPECT_EQ(MonthNameGenitive(m), "нет данных");
    }
}

TEST(DaysInMonthOf, Table) {
    struct Case {
        int year, month, days;
    };
    // Follows the Gregorian leap rule: 2024 and 2000 are leap years, 1900 and 2100 are not. Months
    // 0 and 13 give 1.
    const Case cases[] = {{2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29},  {1900, 2, 28}, {2000, 2, 29},
                          {2100, 2, 28}, {2023, 4, 30}, {2023, 6, 30},  {2023, 9, 30}, {2023, 11, 30},
                          {2023, 7, 31}, {2023, 8, 31}, {2023, 12, 31}, {2023, 0, 1},  {2023, 13, 1}};
    for (const Case& c : cases) EXPECT_EQ(DaysInMonthOf(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(TextCleaning, Table) {
    EXPECT_EQ(RemoveBlanks(" 1 2  3 "), "123");
    // Each listed character becomes a space, and the characters that were not listed keep their
    // places.
    EXPECT_EQ(BlankChars("(1,5).2", ")(,."), " 1 5  2");

    struct Case {
        const char* text;
        const char* chars;
        const char* expected;
    };
    // KeepFirstOfChars keeps only the first occurrence of each listed character and drops all
    // blanks. For "1,2,3" the second comma goes, giving "1,23".
    const Case cases[] = {
        {"1,2,3", ",", "1,23"},
        {"1.234,5", ",", "1.234,5"},
        {"1,2.3,4.5", ",.", "1,2.345"},  // each character keeps its own first occurrence
        {"12 34", ",", "1234"},          // blanks go even when no character occurs
        {"", ",", ""},
        {",,,", ",", ","},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepFirstOfChars(c.text, c.chars), c.expected) << c.text;
}

TEST(FilterDecimalKey, Table) {
    struct Case {
        const char* text;
        QChar key;
        QChar expected;  // QChar(): refused
    };
    // The result is the character to insert. A point becomes a comma only while the text has no
    // comma yet, digits and backspace always pass, and every other key is refused.
    const Case cases[] = {
        {"1", u'.', u','},     {"1,5", u'.', QChar()}, {"1,5", u',', QChar()}, {"", u',', u','},
        {"1,5", u'7', u'7'},   {"", u'0', u'0'},       {"", u'9', u'9'},       {"1", u'\b', u'\b'},
        {"1,5", u'\b', u'\b'}, {"1", u'a', QChar()},   {"1", u'-', QChar()},   {"1", u' ', QChar()},
        {"1", u'е', QChar()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterDecimalKey(c.text, c.key), c.expected) << c.text << " key " << int(c.key.unicode());
}

TEST(FilterGridDecimalKey, OnlyInAnOpenEditorOfAFloatFieldBeingEdited) {
    // The grid filter applies only when all three flags are true. If any is false, the key passes
    // unchanged.
    const TGridKeyContext active{true, true, true, "2,5"};
    EXPECT_EQ(FilterGridDecimalKey(active, u'.'), QChar());
    EXPECT_EQ(FilterGridDecimalKey(active, u'x'), QChar());
    EXPECT_EQ(FilterGridDecimalKey({true, true, true, "2"}, u'.'), QChar(u','));
    for (const TGridKeyContext& idle :
         {TGridKeyContext{false, true, true, "2,5"}, TGridKeyContext{true, false, true, "2,5"},
          TGridKeyContext{true, true, false, "2,5"}})
        EXPECT_EQ(FilterGridDecimalKey(idle, u'x'), QChar(u'x'));
}

TEST(DecimalKeyFilter, TypingIntoALineEdit) {
    QLineEdit edit;
    TDecimalKeyFilter::install(&edit);
    // Traced key by key: 1, 2, a point turned into a comma, 5, a second point refused, 3, the
    // letter refused, a second comma refused, minus refused, 7.
    QTest::keyClicks(&edit, "12.5.3a,-7");
    EXPECT_EQ(edit.text(), "12,537");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12,53");
    // A key typed over the selected comma replaces it.
    edit.setText("2,5");
    // Selects two characters from position 1, both the comma and the 5, so the typed point becomes
    // a comma and replaces them.
    edit.setSelection(1, 2);
    QTest::keyClicks(&edit, ".");
    EXPECT_EQ(edit.text(), "2,");
}

TEST(ParseIntList, Table) {
    struct Case {
        const char* text;
        QChar separator;
        QList<int> expected;
    };
    // The result always starts with a 0 element, whatever the text.
    const Case cases[] = {
        {"", u',', {0}},
        {"5", u',', {0, 5}},
        {"12, 7 ,3", u',', {0, 12, 7, 3}},
        {"12,7,", u',', {0, 12, 7}},      // a trailing separator adds nothing
        {"4;0;x;;-2", u';', {0, 4, -2}},  // zero and non-numbers are skipped
        {"1,2", u';', {0}},               // another separator: one piece that is not a number
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIntList(c.text, c.separator), c.expected) << c.text;
}

TEST(VarToIntOrZero, Table) {
    struct Case {
        QVariant value;
        int expected;
    };
    // Only integer variants whose value fits in 32 bits give their value. Doubles, strings, bools,
    // invalid and null variants give 0, even when their text or value looks numeric.
    const Case cases[] = {
        {QVariant(42), 42},
        {QVariant(qlonglong(-7)), -7},      // integers of the database come as 64-bit
        {QVariant(qlonglong(1) << 40), 0},  // beyond 32 bits
        {QVariant(uint(5)), 5},
        {QVariant(3.0), 0},
        {QVariant("12"), 0},
        {QVariant(true), 0},
        {QVariant(), 0},
        {QVariant(QMetaType(QMetaType::Int)), 0},  // null
    };
    for (const Case& c : cases)
        EXPECT_EQ(VarToIntOrZero(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(TreeFunctions, NodeIdsAndSubtrees) {
    QTreeWidget tree;
    // Stores each node's id under kTreeNodeIdRole, the role the tree helpers read.
    auto node = [](auto* parent, int id) {
        auto* item = new QTreeWidgetItem(parent);
        item->setData(0, kTreeNodeIdRole, id);
        return item;
    };
    QTreeWidgetItem* a = node(&tree, 1);
    QTreeWidgetItem* b = node(a, 2);
    node(b, 4);
    node(a, 3);
    node(&tree, 9);
    EXPECT_EQ(TreeNodeId(nullptr), 0);
    EXPECT_EQ(TreeNodeId(b), 2);
    // Ids are listed depth-first with the parent before its children, joined by commas: 1, then 2
    // and its child 4, then 3. The sibling 9 stays out.
    EXPECT_EQ(SubtreeIds(a), "1,2,4,3");
    EXPECT_EQ(SubtreeIds(b), "2,4");
    EXPECT_EQ(SubtreeIds(static_cast<QTreeWidgetItem*>(nullptr)), "");

    // The same over an item model.
    QStandardItemModel model;
    auto item = [](int id) {
        auto* i = new QStandardItem;
        i->setData(id, kTreeNodeIdRole);
        return i;
    };
    QStandardItem* top = item(1);
    QStandardItem* mid = item(2);
    mid->appendRow(item(4));
    top->appendRow(mid);
    top->appendRow(item(3));
    model.appendRow(top);
    EXPECT_EQ(SubtreeIds(top->index()), "1,2,4,3");
    EXPECT_EQ(TreeNodeId(QModelIndex()), 0);
    EXPECT_EQ(SubtreeIds(QModelIndex()), "");

    // After freeing, the items remain but their ids read as 0.
    FreeTreeNodeData(&tree);
    EXPECT_EQ(TreeNodeId(b), 0);
}

}  // namespace
