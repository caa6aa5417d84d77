/*
 * Builds a debt summary per buyer in an in-memory table shown through its own data source. Each
 * Sum kind has a query grouped by buyer. RefreshSums reads all of them into one hash per kind, and
 * Load then lists every buyer with DebtOf its id. RefreshBuyer runs each query again for a single
 * buyer and rewrites only that buyer's row, keeping the cursor where it was. values_ is the shared
 * state: indexed by Sum, keyed by buyer id, with a missing key reading as the default Currency in
 * PartsOf.
 */
#include "noncash/BznDolg.h"

#include "noncash/NonCashErrors.h"
#include "noncash/NonCashMoney.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/data/DataSource.h"

namespace noncash {

namespace {

// One per-buyer sum as a data object.
class TDolgSum : public TMyADOData {
public:
    // The statement text that GetSQL returns, set at construction.
    QString text;

protected:
    explicit TDolgSum(QString sql) : text(std::move(sql)) {}
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TDolgSum"); }
    QString GetSQL() const override { return text; }
};

// The buyer list of the summary.
class TDolg : public TMyADOData {
protected:
    TDolg() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TDolg"); }
    QString GetSQL() const override {
        return QStringLiteral(
            "select idr as idbyr, nik, 0.001 as dolg from Rekvizit where special = 3 order by nik");
    }
};

// Column 0 is the buyer id and column 1 its units, converted with FromUnits. The queries group by
// buyer, so each id appears once.
QHash<int, Currency> readSums(data::Dataset& ds) {
    QHash<int, Currency> sums;
    for (int row = 0; row < ds.recordCount(); ++row)
        sums.insert(ds.valueAt(row, 0).toInt(), noncash::FromUnits(ds.valueAt(row, 1)));
    return sums;
}

}  // namespace

// Every branch leaves %4 standing: the arg calls fill only %1 to %3, or put a literal %4 back in.
// The return then replaces it with the buyer filter or with nothing. For kPaid with oneBuyer it
// becomes " and (acc.idbuyer = :buyer)" just before the group by.
QString TBznDolg::Statement(Sum sum, bool oneBuyer) {
    const QString line = noncash::SqlLineUnits(QStringLiteral("j.price"), QStringLiteral("j.amount"));
    const QString money = noncash::SqlMoneyUnits(QStringLiteral("p.suma"));
    const QString trans =
        QStringLiteral("dtr.idtrans * ") + noncash::SqlMoneyUnits(QStringLiteral("dtr.suma"));
    QString text;
    QString buyer;
    switch (sum) {
        case kProd:
        // These two kinds count lines on done waybills tied to open invoices and differ in the
        // party column and the idk value. The raw kinds below take lines that have no invoice
        // (idaccnt 0 or null).
        case kVzvr: {
            const QString party = sum == kProd ? QStringLiteral("n.komu") : QStringLiteral("n.otkogo");
            buyer = party;
            text =
                QStringLiteral(
                    "select %1 as idbyr, Sum(%2) as totsum from (Naklad n inner join Journal j on n.idnakl = "
                    "j.idnakl) inner join Accounts acc on acc.idaccnt = j.idaccnt where (n.idk = %3) and "
                    "n.done "
                    "and not acc.done and (%1 > 0) and (j.idaccnt > 0) and not (j.idaccnt Is Null)%4 group "
                    "by %1")
                    .arg(party, line, sum == kProd ? QStringLiteral("2") : QStringLiteral("6"));
            break;
        }
        case kRawProd:
        case kRawVzvr: {
            const QString party = sum == kRawProd ? QStringLiteral("n.komu") : QStringLiteral("n.otkogo");
            buyer = party;
            text =
                QStringLiteral(
                    "select %1 as idbyr, Sum(%2) as totsum from Naklad n inner join Journal j on n.idnakl = "
                    "j.idnakl where (n.idk = %3) and n.done and (%1 > 0) and ((j.idaccnt = 0) Or (j.idaccnt "
                    "Is "
                    "Null))%4 group by %1")
                    .arg(party, line, sum == kRawProd ? QStringLiteral("2") : QStringLiteral("6"));
            break;
        }
        // Only payments on open invoices are counted.
        case kPaid:
            buyer = QStringLiteral("acc.idbuyer");
            text = QStringLiteral(
                       "select acc.idbuyer as idbyr, Sum(%1) as totsum from Accounts acc inner join Payment "
                       "p on "
                       "acc.idaccnt = p.idaccnt where not acc.done%2 group by acc.idbuyer")
                       .arg(money, QStringLiteral("%4"));
            break;
        case kTransIn:
        case kTransOut:
            // Transfers are joined on idacctrans for kTransIn and on idaccnt for kTransOut, and
            // each amount is multiplied by dtr.idtrans.
            buyer = QStringLiteral("acc.idbuyer");
            text = QStringLiteral(
                       "select acc.idbuyer as idbyr, Sum(%1) as totsum from Accounts acc inner join "
                       "DolgTrans dtr on "
                       "acc.idaccnt = dtr.%2 where not acc.done%3 group by acc.idbuyer")
                       .arg(trans, sum == kTransIn ? QStringLiteral("idacctrans") : QStringLiteral("idaccnt"),
                            QStringLiteral("%4"));
            break;
        default:
            // A value outside the known kinds aborts with EBznDolgErr.
            throw EBznDolgErr(QStringLiteral("Неизвестная сумма долга: %1").arg(int(sum)));
    }
    return text.replace(QStringLiteral("%4"),
                        oneBuyer ? QStringLiteral(" and (%1 = :buyer)").arg(buyer) : QString());
}

TBznDolg::TBznDolg() {
    table_ = std::make_unique<data::MemTable>(QStringLiteral("BznDolg"));
    table_->addField(QStringLiteral("idbyr"), data::FieldType::Integer);
    table_->addField(QStringLiteral("nik"), data::FieldType::String, 100)
        .setDisplayLabel(QStringLiteral("покупатель"));
    table_->addField(QStringLiteral("dolg"), data::FieldType::Currency)
        .setDisplayFormat(QStringLiteral("0.00"))
        .setDisplayLabel(QStringLiteral("долг"));
    table_->setReadOnly(false);
    table_->open();
    source_ = std::make_unique<data::DataSource>(table_.get());
    // One data object per kind, built with the unfiltered statement. values_ is sized to match
    // before Load reads into it.
    for (int s = 0; s < kSumCount; ++s) {
        sums_.push_back(TMyADOData::Create<TDolgSum>(Statement(Sum(s))));
        sums_.back()->GetDataSet()->setReadOnly(true);
    }
    values_.resize(kSumCount);
    Load();
}

TBznDolg::~TBznDolg() {
    source_->setDataset(nullptr);
}

void TBznDolg::Load() {
    // Sums are read first, because each appended row takes its debt from them.
    RefreshSums();
    auto buyers = TMyADOData::Create<TDolg>();
    data::Dataset& b = *buyers->GetDataSet();
    b.open();
    data::ControlsDisabled held(*table_);
    table_->emptyTable();
    for (int row = 0; row < b.recordCount(); ++row) {
        const int id = b.valueAt(row, 0).toInt();
        table_->appendRow({id, b.valueAt(row, 1), DebtOf(id).toDouble()});
    }
    table_->first();
}

void TBznDolg::RefreshSums() {
    for (int s = 0; s < kSumCount; ++s) {
        data::Dataset& ds = *sums_[size_t(s)]->GetDataSet();
        // Each query is open only while it is being read.
        if (ds.isActive()) ds.close();
        ds.open();
        values_[size_t(s)] = readSums(ds);
        ds.close();
    }
}

void TBznDolg::RefreshBuyer(int buyer) {
    sql::ConnectionPtr c = GetSharedConnection();
    if (!c) throw ENonCashError(QStringLiteral("Нет подключения к базе данных"));
    for (int s = 0; s < kSumCount; ++s) {
        const QVariant units = c->select(Statement(Sum(s), true), {{QStringLiteral("buyer"), buyer}})
                                   .value(0, QStringLiteral("totsum"));
        // A null totsum removes the buyer's entry for that kind, so PartsOf then reads it as the
        // default.
        if (units.isNull())
            values_[size_t(s)].remove(buyer);
        else
            values_[size_t(s)].insert(buyer, noncash::FromUnits(units));
    }
    UpdateBuyerDebt(buyer);
}

TBznDolg::Parts TBznDolg::PartsOf(int buyer) const {
    Parts p;
    p.prod = values_[kProd].value(buyer);
    p.rawProd = values_[kRawProd].value(buyer);
    p.vzvr = values_[kVzvr].value(buyer);
    p.rawVzvr = values_[kRawVzvr].value(buyer);
    p.paid = values_[kPaid].value(buyer);
    p.transIn = values_[kTransIn].value(buyer);
    p.transOut = values_[kTransOut].value(buyer);
    return p;
}

void TBznDolg::UpdateBuyerDebt(int buyer) {
    const int row = table_->findRow(QStringLiteral("idbyr"), {buyer});
    // A buyer who is not in the table is skipped, for example one added after Load.
    if (row < 0) return;
    // After the edit, the cursor goes back to where it was, unless it was already on this buyer's
    // row or its bookmark is no longer valid.
    const data::Bookmark here = table_->isEmpty() ? 0 : table_->bookmark();
    const bool wasHere = table_->currentRow() == row;
    table_->moveTo(row);
    table_->edit();
    table_->setValue(QStringLiteral("dolg"), DebtOf(buyer).toDouble());
    table_->post();
    if (!wasHere && here && table_->bookmarkValid(here)) table_->gotoBookmark(here);
}

std::shared_ptr<TBznDolg> CreateBznDolg() {
    try {
        // Only construction errors derived from Exception become EBznDolgErr.
        return std::make_shared<TBznDolg>();
    } catch (const Exception&) {
        throw EBznDolgErr(QStringLiteral("Ошибка создания интерфейса"));
    }
}

}  // namespace noncash
