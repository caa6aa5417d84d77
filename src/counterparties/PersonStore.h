#pragma once

#include <QString>
#include <vector>

#include "platform/sql/Connection.h"

namespace counterparties {

struct PersonRow {
    qint64 idprsn = 0;
    QString name;
};

// The staff list (table Person): the responsible persons a waybill can name. Names reach the
// database as bound parameters, so they are stored exactly as typed.
class TPersonStore {
public:
    explicit TPersonStore(sql::ConnectionPtr connection);

    // The persons list in the order the program shows it.
    static QString listQuery() { return QStringLiteral("select idprsn, name from Person order by name;"); }
    static constexpr int kNameLength = 255;

    std::vector<PersonRow> list();
    qint64 add(const QString& name);
    void rename(qint64 idprsn, const QString& name);
    void remove(qint64 idprsn);

private:
    sql::ConnectionPtr connection_;
};

}  // namespace counterparties
