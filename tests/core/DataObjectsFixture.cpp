/*
 * Seeds Accounts with two rows for buyer 7 (the second with done=-1) and one row for buyer 8. It
 * adds one AccText line for idaccnt 1 and two for idaccnt 2, then installs the fixture connection
 * as the data objects' shared source until TearDown clears it.
 */
#include "DataObjectsFixture.h"

#include "platform/data/Dataset.h"

void DataObjectsTest::SetUp() {
    conn_ = db_.connPtr();
    conn_->execute("insert into Accounts (idbuyer, numaccnt, done) values (7, '1', 0)");
    conn_->execute("insert into Accounts (idbuyer, numaccnt, done) values (7, '2', -1)");
    conn_->execute("insert into Accounts (idbuyer, numaccnt, done) values (8, '3', 0)");
    conn_->execute("insert into AccText (idaccnt, mark, amount) values (1, 'Чай', 2)");
    conn_->execute("insert into AccText (idaccnt, mark, amount) values (2, 'Кофе', 1)");
    conn_->execute("insert into AccText (idaccnt, mark, amount) values (2, 'Сахар', 3)");
    SetSharedConnectionSource([c = conn_] { return c; });
}

void DataObjectsTest::TearDown() {
    SetSharedConnectionSource(nullptr);
}

void TAccounts::CreateFields(data::Dataset& ds) {
    ds.addField("idaccnt", data::FieldType::AutoInc);
    ds.addField("idbuyer", data::FieldType::Integer);
    ds.addField("numaccnt", data::FieldType::String, 10);
    ds.addField("done", data::FieldType::Boolean);
    // label is calculated, so the update-roles test expects it to get NoUpdate.
    ds.addCalcField("label", data::FieldType::String, 20);
}
