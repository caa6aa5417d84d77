#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/Currency.h"
#include "platform/sql/Connection.h"

namespace noncash {

// Waybill kinds whose lines are billed to buyers.
inline constexpr int kSaleKind = 2;
inline constexpr int kReturnKind = 6;
// An invoice balance smaller than this in magnitude counts as settled.
inline const Currency kSettled = Currency::fromScaled(50);

// The figures that make an invoice's balance: what was shipped and returned on it, paid on it, and
// moved into and out of it by debt transfers.
struct TInvoiceBalance {
    Currency shipped, returned, paid, transIn, transOut;
    // Positive: the buyer owes on the invoice ("Долг по счету"); negative: overpaid ("Остаток").
    Currency Value() const { return shipped - returned - paid + transIn - transOut; }
    bool Settled() const;
};

// An invoice as the ledger checks it.
struct TInvoiceInfo {
    bool exists = false;
    int buyer = 0;
    bool done = false;
};

// The changes of the non-cash ledger that touch more than one row, each in one transaction on the
// connection, so a killed program leaves either all of a change or none of it. The window's data
// listeners, the admin tool and the demo history all change the ledger through this class.
class TNonCashLedger {
public:
    explicit TNonCashLedger(sql::Connection& c) : c_(c) {}

    TInvoiceInfo Invoice(int idaccnt) const;
    // A new open invoice of the buyer; returns its key. Raises for buyer 0 or a number over 10 characters.
    int NewInvoice(int buyer, const QString& number, const QDate& date);
    // Removes an open invoice with its text, its power of attorney and its empty transfer rows, and
    // releases the lines bound to it. Refused (ENonCashError) for a closed invoice and for one that
    // holds payments or takes part in a debt transfer, whose money would otherwise vanish. A missing
    // invoice is left alone.
    void DeleteInvoice(int idaccnt);
    // Closes the invoice; refused while its balance is not settled.
    void CloseInvoice(int idaccnt);
    void SetInvoiceDate(int idaccnt, const QVariant& value);
    void SetInvoiceNumber(int idaccnt, const QVariant& value);

    // Binds posted, unbilled lines of the invoice's buyer (sales for kind 2, returns for kind 6) to
    // the open invoice; lines that are not such are left alone. Returns how many were bound.
    int BindLines(int idaccnt, int kind, const QList<int>& idopers);
    // Releases lines bound to the open invoice. Returns how many were released.
    int ReleaseLines(int idaccnt, const QList<int>& idopers);
    // Adds invoice lines made from the shipments (0 entries are skipped): one line per article name,
    // unit and price with the summed quantity, less what of the same article was returned on the
    // same invoice. Returns how many lines were added.
    int FillText(const QList<int>& idopers);
    // Deletes every text line of the open invoice.
    void ClearText(int idaccnt);

    TInvoiceBalance Balance(int idaccnt) const;
    // Raises ENonCashError when a debt may not be moved from one invoice to the other: the target does
    // not exist, is closed, or belongs to another buyer.
    void CheckTransfer(int fromInvoice, int toInvoice) const;

    // Raises ENonCashError for a missing or closed invoice.
    TInvoiceInfo RequireOpen(int idaccnt) const;

private:
    sql::Connection& c_;
};

}  // namespace noncash
