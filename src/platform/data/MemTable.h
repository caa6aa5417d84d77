#pragma once

#include "platform/data/Dataset.h"

namespace data {

// An in-memory table with the dataset's whole API. Fed by a data driver, it reads its rows with
// the driver's select and writes each posted or deleted row back through the driver's statements;
// without a driver it starts empty and lives only in memory (its columns are its declared fields).
// New rows get temporary negative codes in their counter fields (-1, -2, ...) until the database
// gives the real one.
class MemTable : public Dataset {
public:
    explicit MemTable(QString name = {});

    // Removes every row from memory (nothing is written to the database).
    void emptyTable();
    // Appends a stored row to memory without writing it back (values by declared field order).
    void appendRow(const QVariantList& values);

protected:
    sql::ResultSet fetchRows() override;
    bool readsOwnStatement() const override { return dataDriver() != nullptr; }
    void writeInsert() override;
    void writeUpdate() override;
    void writeDelete() override;
};

}  // namespace data
