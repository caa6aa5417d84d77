#pragma once

#include <QString>

#include "db/Schema.h"
#include "platform/sql/Connection.h"

namespace db {

// The rows the program's statements rely on: waybill kinds 1..8, the shop and the warehouse, the
// three kinds of debt transfer, and the Version row of the program.
class FixedRows {
public:
    // Writes the numbered rows into the empty tables of a new file.
    static void insertNumbered(sql::Connection& c) { insertNumberedInto(c); }
    static void addVersion(sql::Connection& c, const QString& version) { addVersionTo(c, version); }

    // The same rows through any connection with execute(jet, params) (the file or the server).
    template <class Db>
    static void insertNumberedInto(Db& c);
    template <class Db>
    static void addVersionTo(Db& c, const QString& version) {
        c.execute(QStringLiteral("insert into Version (progversion) values (:v)"),
                  {{QStringLiteral("v"), version}});
    }
};

template <class Db>
void FixedRows::insertNumberedInto(Db& c) {
    const QStringList& kinds = Schema::kindNames();
    for (int i = 0; i < kinds.size(); ++i)
        c.execute(QStringLiteral("insert into Kind (idk, kind) values (:id, :name)"),
                  {{QStringLiteral("id"), i + 1}, {QStringLiteral("name"), kinds[i]}});
    const QStringList& owners = Schema::ownerNames();
    for (int i = 0; i < owners.size(); ++i)
        c.execute(QStringLiteral("insert into Owner (idow, owner) values (:id, :name)"),
                  {{QStringLiteral("id"), i + 1}, {QStringLiteral("name"), owners[i]}});
    for (const Schema::DolgTextRow& r : Schema::dolgTextRows())
        c.execute(QStringLiteral("insert into DolgText (idtrans, trans) values (:id, :name)"),
                  {{QStringLiteral("id"), r.idtrans}, {QStringLiteral("name"), r.trans}});
}

}  // namespace db
