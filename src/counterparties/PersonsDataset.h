#pragma once

#include <memory>

#include "platform/data/Dataset.h"

namespace counterparties {

// The persons list ("select idprsn, name from Person order by name;"), editable in place: posts
// write the row to Person, a new row gets its number from the database.
std::unique_ptr<data::Dataset> CreatePersonsDataset(sql::ConnectionPtr connection);

}  // namespace counterparties
