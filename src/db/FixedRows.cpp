/*
 * Fills a new file's empty tables with the fixed rows: waybill kinds and owners numbered from 1 in
 * list order, debt transfer texts with their own ids, and the program's Version row.
 */
#include "db/FixedRows.h"

#include "db/Schema.h"

namespace db {

void FixedRows::insertNumbered(sql::Connection& c) {
    const QStringList& kinds = Schema::kindNames();
    // The id is the list position plus one, so the second kind name gets idk 2, the kind the
    // weekly sales statement in Schema selects with n.idk = 2.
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

void FixedRows::addVersion(sql::Connection& c, const QString& version) {
    c.execute(QStringLiteral("insert into Version (progversion) values (:v)"),
              {{QStringLiteral("v"), version}});
}

}  // namespace db
