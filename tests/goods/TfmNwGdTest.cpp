/*
 * Tests the new-article dialog: which section it has chosen when it opens, how arrow keys in the
 * name field move through the section tree, and what Return gives for a filled or a blank name.
 * Each test runs on its own settings and database.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "goods/fmNwGd.h"

using namespace goods;

TEST(TfmNwGd, ArrowsPickTheSectionEnterConfirms) {
    TempSettings settings;
    TestDatabase db;
    const int a = db.addSection(QStringLiteral("Бытовая химия"));
    const int b = db.addSection(QStringLiteral("Мыло"), a);
    db.addSection(QStringLiteral("Яблоки"));

    // Section a is chosen when the dialog opens; Down steps to its child b, and Up at the first
    // entry stays where it is.
    TfmNwGd dlg(nullptr, db.conn(), QStringLiteral("Мыло детское"));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("dbdthName1"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(dlg.ChosenSectionId(), a);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(dlg.ChosenSectionId(), b);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);  // at the start already
    EXPECT_EQ(dlg.ChosenSectionId(), a);
    QTest::keyClick(edit, Qt::Key_Down);
    // end(false) moves the cursor to the end without selecting, so insert appends " 200г" to the
    // name.
    edit->end(false);
    edit->insert(QStringLiteral(" 200г"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Return accepts with the edited name and the section picked with the arrows.
    EXPECT_EQ(dlg.name(), QStringLiteral("Мыло детское 200г"));
    EXPECT_EQ(dlg.ChosenSectionId(), b);
}

// The dialog addresses the user as every other message does.
TEST(TfmNwGd, AsksPolitely) {
    TempSettings settings;
    TestDatabase db;
    TfmNwGd dlg(nullptr, db.conn(), QStringLiteral("Мыло"));
    auto* sections = dlg.findChild<QTreeWidget*>(QStringLiteral("grdTps"));
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->headerItem()->text(0), QStringLiteral("выберите тип товара"));
}

TEST(TfmNwGd, ClearedNameGivesCancel) {
    TempSettings settings;
    TestDatabase db;
    TfmNwGd dlg(nullptr, db.conn(), QStringLiteral("Что-то"));
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("dbdthName1"));
    // A name of blanks only counts as cleared, so Return rejects the dialog.
    edit->setText(QStringLiteral("   "));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // With no sections in the database, the chosen id is 0.
    EXPECT_EQ(dlg.ChosenSectionId(), 0);  // no sections at all
}
