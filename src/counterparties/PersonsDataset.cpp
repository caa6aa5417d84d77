/*
 * Builds the persons dataset on the given connection, reusing TPersonStore's query and name length
 * so the dialog and the store agree; idprsn is auto-increment, so the database numbers new rows.
 */
#include "counterparties/PersonsDataset.h"

#include "counterparties/PersonStore.h"

namespace counterparties {

std::unique_ptr<data::Dataset> CreatePersonsDataset(sql::ConnectionPtr connection) {
    auto persons = std::make_unique<data::Dataset>(QStringLiteral("dstPerson"));
    persons->setConnection(std::move(connection));
    persons->setSql(TPersonStore::listQuery());
    persons->setUpdateTable(QStringLiteral("Person"));
    persons->addField(QStringLiteral("idprsn"), data::FieldType::AutoInc);
    persons->addField(QStringLiteral("name"), data::FieldType::String, TPersonStore::kNameLength);
    return persons;
}

}  // namespace counterparties
