#pragma once

#include <QHash>
#include <memory>
#include <vector>

#include "core/MyADOData.h"
#include "platform/Currency.h"
#include "platform/data/MemTable.h"

namespace data {
class DataSource;
}

namespace noncash {

// The debt summary: for every buyer the amount still owed over the goods not yet invoiced and the
// open invoices,
//
//     dolg = Prod + RawProd − Paid − Vzvr − RawVzvr + TransIn − TransOut
//
// (shipped on open invoices, shipped and not invoiced, paid on open invoices, returned on open
// invoices, returned and not invoiced, transferred into and out of open invoices). Closed invoices
// contribute nothing. Every sum is exact: the statements add whole ten-thousandths.
class TBznDolg {
public:
    // The parts of one buyer's debt.
    struct Parts {
        Currency prod, rawProd, paid, vzvr, rawVzvr, transIn, transOut;
        Currency Debt() const { return prod + rawProd - paid - vzvr - rawVzvr + transIn - transOut; }
    };
    enum Sum { kProd, kRawProd, kVzvr, kRawVzvr, kPaid, kTransIn, kTransOut, kSumCount };

    // Reads the buyers and the sums and fills the table (idbyr, nik, dolg) in short-name order.
    TBznDolg();
    ~TBznDolg();

    // Recomputes one buyer's row from the sums held; nothing for a buyer not in the table.
    void UpdateBuyerDebt(int buyer);
    // Re-runs the seven sum statements for every buyer.
    void RefreshSums();
    // Re-runs the seven statements for one buyer only and updates the buyer's row.
    void RefreshBuyer(int buyer);
    data::DataSource* GetDataSource() const { return source_.get(); }
    data::MemTable& Table() const { return *table_; }

    Parts PartsOf(int buyer) const;
    Currency DebtOf(int buyer) const { return PartsOf(buyer).Debt(); }

    // The statement of one sum, grouped by buyer (idbyr, totsum in ten-thousandths); with a buyer,
    // only that buyer's row (parameter :buyer).
    static QString Statement(Sum sum, bool oneBuyer = false);

private:
    void Load();
    std::vector<std::shared_ptr<TMyADOData>> sums_;
    std::vector<QHash<int, Currency>> values_;
    std::unique_ptr<data::MemTable> table_;
    std::unique_ptr<data::DataSource> source_;
};

std::shared_ptr<TBznDolg> CreateBznDolg();

}  // namespace noncash
