#pragma once

#include <QStringList>
#include <QVariant>

#include "platform/sql/Connection.h"

namespace data {

class Dataset;
class Field;

// Writes the active row of a one-table dataset back with statements built from the fields' update
// roles: insert the fields "in update" that hold values (the counter is read back), update the
// changed ones, and find the row by its key fields (else its where fields, else every column) with
// the values it had before the edit. After an insert or update the row is read again from the
// table, so values the database computed are shown at once.
class GeneratedUpdates {
public:
    explicit GeneratedUpdates(Dataset& ds);

    void insertRow();
    void updateRow();
    void deleteRow();
    // The active row as the table now holds it (by its key); empty when it cannot be found.
    sql::ResultSet reread();

private:
    sql::Connection& connection() const;
    QStringList tableColumns() const;
    bool isTableColumn(const Field& f) const;
    // The condition that finds the row, with its parameters; old values when `old`.
    QString whereClause(sql::Params& params, bool old) const;
    void resync();

    Dataset& ds_;
    QString table_;
    mutable QStringList columns_;
};

}  // namespace data
