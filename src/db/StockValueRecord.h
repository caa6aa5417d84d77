#pragma once

#include <QString>

namespace db {

// The trigger by which the database records the stock's retail value at every posting: when a
// waybill is marked posted, in the posting's own transaction, a row of RestSuma gets the waybill,
// its date (operdate), the posting moment of its lines (opertime), the running value (the last
// row's value plus what the waybill moved at its lines' prices: receipts, stocktakings, corrections
// and customer returns add, sales, write-offs and returns to a supplier take away, transfers move
// nothing) and the value counted again over the catalogue, both to the kopeck. The first row's
// running value is the counted one. Every new file has it; the upgrade adds it where missing.
QString stockValueTriggerSql();
QString stockValueTriggerName();
// The same record on a PostgreSQL server (a trigger function and its trigger).
QString stockValueTriggerServerSql();

}  // namespace db
