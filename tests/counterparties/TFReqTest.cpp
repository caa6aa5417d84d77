/*
 * Tests the TFReq requisites window over a test database seeded with a seller, a supplier and a
 * buyer. Dialogs are scripted through ScriptedDialogsScope: answers and input are queued before
 * the action that asks for them, and shown records every dialog displayed. Helpers find tree
 * groups by caption, type into grid column 1 and read Rekvizit columns straight from the database.
 * failOn installs a trigger that aborts one kind of statement, forcing the store to fail.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTreeWidget>

#include "core/IMyRegistry.h"
#include "counterparties/FReq.h"
#include "counterparties/RequisitesGrid.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDataModule.h"
#include "fixtures/TestDatabase.h"

using namespace counterparties;

namespace {

class TFReqTest : public ::testing::Test {
protected:
    void SetUp() override {
        seller = db.addRequisites(1, QStringLiteral("ИП Петров"), QStringLiteral("Петров Петр Петрович"));
        supplier = db.addRequisites(2, QStringLiteral("Оптторг"), QStringLiteral("ООО Оптторг"));
        buyer = db.addRequisites(3, QStringLiteral("Бета"), QStringLiteral("ООО Бета"));
        // The data module is created after the rows are added, so it opens a file that already
        // holds them.
        data = std::make_unique<TestDataModule>(db.path());
    }
    // The fixture owns the window, so delete-on-close is turned off; otherwise close would free it
    // while the unique_ptr still holds it.
    TFReq* open() {
        window = std::make_unique<TFReq>(nullptr, **data);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        return window.get();
    }
    QTreeWidgetItem* group(const QString& caption) {
        for (int i = 0; i < window->tree()->topLevelItemCount(); ++i)
            if (window->tree()->topLevelItem(i)->text(0) == caption) return window->tree()->topLevelItem(i);
        return nullptr;
    }
    QStringList childCaptions(const QString& caption) {
        QStringList l;
        QTreeWidgetItem* g = group(caption);
        for (int i = 0; g && i < g->childCount(); ++i) l << g->child(i)->text(0);
        return l;
    }
    // Column 1 holds the values, and text set here counts as an unsaved edit: save becomes
    // enabled.
    void type(int row, const QString& text) { window->grid()->item(row, 1)->setText(text); }
    QVariant stored(qint64 idr, const char* field) {
        return db.conn().scalar(
            QStringLiteral("select %1 from Rekvizit where idr=:i").arg(QString::fromLatin1(field)),
            {{QStringLiteral("i"), idr}});
    }
    // The trigger aborts every statement of the named event on Rekvizit, so the next store call of
    // that kind fails.
    void failOn(const char* event) {
        db.conn().executeNative(
            QStringLiteral("create trigger refuse_%1 before %1 on Rekvizit begin select raise(abort, "
                           "'refused'); end")
                .arg(QString::fromLatin1(event)));
    }

    TempSettings settings;
    ScriptedDialogsScope dialogs;
    TestDatabase db;
    qint64 seller = 0, supplier = 0, buyer = 0;
    std::unique_ptr<TestDataModule> data;
    std::unique_ptr<TFReq> window;
};

}  // namespace

// The window opens on the seller, the own firm, with an editable grid whose row labels end in a
// space. Selecting a group shows blank values, disables editing and the name actions, and shows no
// dialog. Opening also stores IsFirstLoad false under the FReq key.
TEST_F(TFReqTest, OpensOnTheOwnFirmAndGroupsForbidEditing) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Реквизиты"));
    QStringList groups;
    for (int i = 0; i < window->tree()->topLevelItemCount(); ++i)
        groups << window->tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Продавец"), QStringLiteral("Обязательные платежи"),
                                   QStringLiteral("Поставщики"), QStringLiteral("Покупатели")}));
    EXPECT_EQ(window->currentIdr(), seller);
    EXPECT_EQ(window->grid()->item(0, 1)->text(), QStringLiteral("Петров Петр Петрович"));
    EXPECT_EQ(window->grid()->item(0, 0)->text(), QStringLiteral("Полное название "));
    EXPECT_TRUE(window->grid()->isEditable());
    EXPECT_TRUE(window->actions().editName->isEnabled());
    EXPECT_FALSE(window->actions().save->isEnabled());

    window->tree()->setCurrentItem(group(QStringLiteral("Поставщики")));
    EXPECT_EQ(window->currentIdr(), 0);
    EXPECT_EQ(window->grid()->values().join(QString()), QString());
    EXPECT_FALSE(window->grid()->isEditable());
    EXPECT_FALSE(window->actions().editName->isEnabled());
    EXPECT_FALSE(window->actions().deleteName->isEnabled());
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_FALSE(CreateMyRegistry()->ReadBool(QStringLiteral("FReq"), QStringLiteral("IsFirstLoad"), true));
}

// Add puts the new name into the group of the current selection, whether a group or a child is
// selected: special 4 for payees, 3 for buyers. The new record becomes selected. Blank input adds
// nothing. Rename changes the short name in the database, the tree and the grid, but leaves the
// full name.
TEST_F(TFReqTest, AddsToTheGroupOfTheSelectionAndRenames) {
    open();
    window->tree()->setCurrentItem(group(QStringLiteral("Обязательные платежи")));
    dialogs->queueInput(QStringLiteral("Налоговая"));
    window->actions().addName->trigger();
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Введите краткое имя"));
    const qint64 payee = window->currentIdr();
    ASSERT_GT(payee, 0);
    EXPECT_EQ(stored(payee, "special").toInt(), 4);
    EXPECT_EQ(childCaptions(QStringLiteral("Обязательные платежи")),
              QStringList{QStringLiteral("Налоговая")});
    EXPECT_EQ(window->grid()->item(1, 1)->text(), QStringLiteral("Налоговая"));

    ASSERT_TRUE(window->selectIdr(buyer));
    dialogs->queueInput(QStringLiteral("Альфа"));
    window->actions().addName->trigger();
    EXPECT_EQ(stored(window->currentIdr(), "special").toInt(), 3);
    EXPECT_EQ(childCaptions(QStringLiteral("Покупатели")),
              (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета")}));

    dialogs->queueInput(QStringLiteral("   "));  // blanks: nothing is added
    window->actions().addName->trigger();
    EXPECT_EQ(childCaptions(QStringLiteral("Покупатели")).size(), 2);

    ASSERT_TRUE(window->selectIdr(buyer));
    dialogs->queueInput(QStringLiteral("Бета д'Арт"));
    window->actions().editName->trigger();
    EXPECT_EQ(stored(buyer, "nik").toString(), QStringLiteral("Бета д'Арт"));
    EXPECT_EQ(window->tree()->currentItem()->text(0), QStringLiteral("Бета д'Арт"));
    EXPECT_EQ(window->grid()->item(1, 1)->text(), QStringLiteral("Бета д'Арт"));
    EXPECT_EQ(stored(buyer, "name").toString(), QStringLiteral("ООО Бета"));
}

// The full name contains quotes and text that looks like SQL; it must be stored exactly as typed,
// and the bank column must stay empty. The cleared short name is filled from the full one. The
// window and connection are released before reopening, so the second read comes from the file.
TEST_F(TFReqTest, SavesTheGridIntactAndItSurvivesReopeningTheFile) {
    open();
    ASSERT_TRUE(window->selectIdr(supplier));
    const QString full = QStringLiteral("ТОВ \"Мрія\" О'Нил', bank='x");
    type(0, full);
    type(1, QString());
    type(7, QStringLiteral("26001234567"));
    EXPECT_TRUE(window->actions().save->isEnabled());
    window->actions().save->trigger();
    EXPECT_FALSE(window->actions().save->isEnabled());
    EXPECT_EQ(window->tree()->currentItem()->text(0), full);  // the short name took the full one
    EXPECT_EQ(window->grid()->item(1, 1)->text(), full);
    window.reset();
    db.close();

    db.reopen();
    open();
    ASSERT_TRUE(window->selectIdr(supplier));
    EXPECT_EQ(window->grid()->item(0, 1)->text(), full);
    EXPECT_EQ(window->grid()->item(7, 1)->text(), QStringLiteral("26001234567"));
    EXPECT_TRUE(stored(supplier, "bank").toString().isEmpty());
}

// Moving to another record, or closing, with unsaved edits asks whether to save. Cancel writes
// nothing but the move still happens. Ok saves to the record being left. Closing with Ok saves as
// well, which makes three prompts in all.
TEST_F(TFReqTest, MovingAwayFromChangesAsksToSave) {
    open();
    type(5, QStringLiteral("г. Киев"));
    dialogs->queueAnswer(ui::Cancel);
    ASSERT_TRUE(window->selectIdr(buyer));
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Сохранить изменения? "));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Подтверждение"));
    EXPECT_TRUE(stored(seller, "adr").toString().isEmpty());

    type(5, QStringLiteral("г. Львов"));
    dialogs->queueAnswer(ui::Ok);
    ASSERT_TRUE(window->selectIdr(seller));
    EXPECT_EQ(stored(buyer, "adr").toString(), QStringLiteral("г. Львов"));
    // The seller's address is empty because the earlier edit on the seller was cancelled.
    EXPECT_EQ(window->grid()->item(5, 1)->text(), QString());

    type(6, QStringLiteral("555-12-12"));
    dialogs->queueAnswer(ui::Ok);
    window->close();
    EXPECT_EQ(stored(seller, "tel").toString(), QStringLiteral("555-12-12"));
    EXPECT_EQ(dialogs->shown().size(), 3u);
}

// A delete needs confirmation. A confirmed delete drops unsaved grid edits without a save prompt
// and selects the group's first remaining child. A refused delete shows an error and rebuilds the
// tree, which selects the seller. A refused save returns false, shows its message and keeps the
// typed text.
TEST_F(TFReqTest, DeletesAfterConfirmationAndReportsRefusals) {
    const qint64 second = db.addRequisites(3, QStringLiteral("Гамма"), QString());
    open();
    ASSERT_TRUE(window->selectIdr(buyer));
    dialogs->queueAnswer(ui::Cancel);
    window->actions().deleteName->trigger();
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Удалить имя? "));
    EXPECT_TRUE(stored(buyer, "idr").isValid());

    type(2, QStringLiteral("несохраненное"));
    dialogs->queueAnswer(ui::Ok);
    window->actions().deleteName->trigger();
    EXPECT_FALSE(stored(buyer, "idr").isValid());
    EXPECT_EQ(window->currentIdr(), second);  // the group's first remaining child
    EXPECT_EQ(dialogs->shown().size(), 2u);   // no offer to save the deleted record

    failOn("delete");
    dialogs->queueAnswer(ui::Ok);
    window->actions().deleteName->trigger();
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Возникла ошибка при попытке удалить имя"));
    EXPECT_EQ(dialogs->last()->caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(childCaptions(QStringLiteral("Покупатели")), QStringList{QStringLiteral("Гамма")});
    EXPECT_EQ(window->currentIdr(), seller);  // the rebuilt tree selects the own firm

    failOn("update");
    type(4, QStringLiteral("1234567890"));
    EXPECT_FALSE(window->save());
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Ошибка сохранения данных"));
    EXPECT_EQ(window->grid()->item(4, 1)->text(), QStringLiteral("1234567890"));  // what was typed stays
}

// If the tree cannot be built, the window still opens, with an empty tree and an error message.
TEST_F(TFReqTest, TreeFailureLeavesItEmptyWithAMessage) {
    db.conn().executeNative(QStringLiteral("drop table Rekvizit"));
    open();
    EXPECT_EQ(window->tree()->topLevelItemCount(), 0);
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, QStringLiteral("Ошибка создания дерева"));
}
