#include <gtest/gtest.h>

#include "counterparties/PersonStore.h"
#include "counterparties/PersonsDataset.h"
#include "fixtures/TestDatabase.h"
#include "platform/data/Dataset.h"

// Drives the persons dataset through append, edit and delete, then reopens the file with
// TPersonStore to check that exactly one row remains, with its apostrophe stored intact. After
// refresh the first record is Иванова, not the earlier-posted О'Брайен, so deleting it leaves only
// О'Брайен.
TEST(PersonsDataset, EditsInPlaceWithNamesIntact) {
    TestDatabase db;
    auto dataset = counterparties::CreatePersonsDataset(db.connPtr());
    data::Dataset& persons = *dataset;
    persons.open();
    persons.append();
    persons.setValue(QStringLiteral("name"), QStringLiteral("О'Брайен"));
    persons.post();
    EXPECT_GT(persons.value(QStringLiteral("idprsn")).toLongLong(), 0);
    persons.append();
    persons.setValue(QStringLiteral("name"), QStringLiteral("Иванов"));
    persons.post();
    persons.edit();
    persons.setValue(QStringLiteral("name"), QStringLiteral("Иванова"));
    persons.post();
    persons.refresh();
    ASSERT_EQ(persons.recordCount(), 2);
    persons.first();
    EXPECT_EQ(persons.value(QStringLiteral("name")).toString(), QStringLiteral("Иванова"));
    persons.deleteRecord();
    db.close();
    counterparties::TPersonStore reopened(db.open());
    const auto list = reopened.list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, QStringLiteral("О'Брайен"));
}
