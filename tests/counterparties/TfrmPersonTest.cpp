/*
 * Drives the staff dialog over a persons dataset opened on a test database that holds two names.
 * It first checks the dialog's title and its single column. It then inserts, deletes and renames
 * rows through the navigator and through the grid's model. After each step it reads the store's
 * list instead of the dataset, so each check shows what actually reached the database. The test
 * expects no message box during the whole run, and it ends by reading the names from a freshly
 * opened file.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "counterparties/PersonStore.h"
#include "counterparties/PersonsDataset.h"
#include "counterparties/frmPerson.h"
#include "fixtures/ModelCheck.h"
#include "fixtures/ScriptedDialogsScope.h"
#include "fixtures/TempSettings.h"
#include "fixtures/TestDatabase.h"
#include "platform/data/DatasetModel.h"
#include "platform/ui/DBNavigator.h"
#include "shared/grid/DBGridEh.h"

using namespace counterparties;
using Nav = ui::DBNavigator;

namespace {

// Builds a new store on the connection and returns its names in list order; the expected lists are
// sorted by name, so an inserted name lands between the existing ones.
QStringList storedNames(const sql::ConnectionPtr& c) {
    QStringList names;
    for (const PersonRow& p : TPersonStore(c).list()) names << p.name;
    return names;
}

// Types a name into the current row of the grid as the cell editor hands it over.
void typeName(TfrmPerson& dialog, const QString& name) {
    // The value goes to column 0, the grid's only column, through the model's setData, so it takes
    // the same path as an editor commit.
    data::DatasetModel* model = dialog.grid()->datasetModel();
    // A negative current row is taken as row 0.
    const int row = std::max(0, dialog.grid()->dataset()->currentRow());
    ASSERT_TRUE(model->setData(model->index(row, 0), name));
}

}  // namespace

TEST(TfrmPerson, EditsTheStaffInPlace) {
    TempSettings settings;
    ScriptedDialogsScope dialogs;
    TestDatabase db;
    TPersonStore(db.connPtr()).add(QStringLiteral("Иванов"));
    TPersonStore(db.connPtr()).add(QStringLiteral("Петров"));
    // The dataset is created and opened before the dialog and outlives it, so the checks after the
    // block see what the dialog left in the database.
    auto persons = CreatePersonsDataset(db.connPtr());
    persons->open();
    {
        TfrmPerson dialog(*persons);
        // The model check is attached before any change and stays in place through every insert,
        // delete and edit in the block.
        ModelCheck check(dialog.grid()->model());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сотрудники"));
        EXPECT_EQ(dialog.grid()->columnCount(), 1);
        EXPECT_EQ(dialog.grid()->columnTitle(0), QStringLiteral("имя сотрудника"));
        dialog.open();

        // Insert, a typed name and Post store the row at once; in the list it falls between Иванов
        // and Петров.
        dialog.navigator()->press(Nav::Insert);
        typeName(dialog, QStringLiteral("О'Нил Шон"));
        dialog.navigator()->press(Nav::Post);
        EXPECT_EQ(
            storedNames(db.connPtr()),
            (QStringList{QStringLiteral("Иванов"), QStringLiteral("О'Нил Шон"), QStringLiteral("Петров")}));

        // locate moves the dataset's current row, which is the row the navigator's Delete removes.
        ASSERT_TRUE(persons->locate(QStringLiteral("name"), QStringLiteral("Иванов")));
        dialog.navigator()->press(Nav::Delete);  // at once, without a question
        EXPECT_EQ(storedNames(db.connPtr()),
                  (QStringList{QStringLiteral("О'Нил Шон"), QStringLiteral("Петров")}));

        ASSERT_TRUE(persons->locate(QStringLiteral("name"), QStringLiteral("Петров")));
        // The rename is typed but never posted; only accept() below stores it.
        typeName(dialog, QStringLiteral("Петрова"));
        dialog.accept();  // a row still being edited is stored on closing
    }
    EXPECT_EQ(storedNames(db.connPtr()),
              (QStringList{QStringLiteral("О'Нил Шон"), QStringLiteral("Петрова")}));
    EXPECT_TRUE(dialogs->shown().empty());
    // Both the database and the dataset are released before the file is opened again, so the final
    // list comes from a fresh connection and shows only what was written to the file.
    db.close();
    persons.reset();
    EXPECT_EQ(storedNames(db.open()), (QStringList{QStringLiteral("О'Нил Шон"), QStringLiteral("Петрова")}));
}
