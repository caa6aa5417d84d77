#pragma once

#include <QString>
#include <QStringList>

#include "platform/sql/Connection.h"

namespace data {

class Dataset;

// Reads the rows of a dataset with its select statement and writes single rows back through
// explicit insert, update and delete statements; re-reads one row through its re-read statement.
// Each named parameter of a statement takes the value of the row's field of the same name
// ("old_name" takes the field's value before the edit); a parameter with no such field keeps the
// value last assigned to it through params().
class DataDriver {
public:
    enum class Statement { Select, Refresh, Insert, Update, Delete };

    explicit DataDriver(sql::ConnectionPtr connection = {});
    virtual ~DataDriver() = default;

    void setConnection(sql::ConnectionPtr connection) { connection_ = std::move(connection); }
    const sql::ConnectionPtr& connection() const { return connection_; }

    void setSql(Statement which, const QString& text) { sql_[int(which)] = text; }
    const QString& sql(Statement which) const { return sql_[int(which)]; }
    void setSelectSql(const QString& t) { setSql(Statement::Select, t); }
    void setRefreshSql(const QString& t) { setSql(Statement::Refresh, t); }
    void setInsertSql(const QString& t) { setSql(Statement::Insert, t); }
    void setUpdateSql(const QString& t) { setSql(Statement::Update, t); }
    void setDeleteSql(const QString& t) { setSql(Statement::Delete, t); }

    // Values of parameters that have no field of their name.
    sql::Params& params(Statement which) { return params_[int(which)]; }

    // Key fields of the rows (';'-separated), e.g. "idgoods".
    void setKeyFields(const QString& names) { keyFields_ = names; }
    const QString& keyFields() const { return keyFields_; }
    // After an insert, a counter key field that holds a temporary negative code takes the counter
    // the database gave the row (on by default).
    void setReadBackCounter(bool on) { readBackCounter_ = on; }
    bool readBackCounter() const { return readBackCounter_; }

    virtual sql::ResultSet selectRows(const Dataset& ds);
    // The select's parameters for the dataset: the values assigned through params(), else the
    // dataset's own parameters of the same names.
    sql::Params selectParams(const Dataset& ds) const;
    virtual void insertRecord(Dataset& ds);
    virtual void updateRecord(Dataset& ds);
    virtual void deleteRecord(Dataset& ds);
    // Reads the active row again; empty result when the statement is not set or finds nothing.
    virtual sql::ResultSet refreshRecord(Dataset& ds);

    // The parameters of a statement filled from the active row of the dataset.
    sql::Params bindParams(Statement which, const Dataset& ds);

private:
    sql::Connection& requireConnection() const;
    sql::ConnectionPtr connection_;
    QString sql_[5];
    sql::Params params_[5];
    QString keyFields_;
    bool readBackCounter_ = true;
};

// Names of the ":name" parameters of a statement, in order of first appearance, outside string
// literals and bracketed names.
QStringList parseParamNames(const QString& sql);

}  // namespace data
