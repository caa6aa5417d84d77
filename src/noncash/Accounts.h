#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/DataListener.h"
#include "core/DataProvider.h"
#include "core/LockRecord.h"
#include "core/MyADOData.h"
#include "platform/Currency.h"
#include "platform/data/MemTable.h"

namespace noncash {

// Invoices: a buyer's invoice list with its sums (shown from an in-memory copy that the locks watch),
// the invoice lines, the buyers and own firms.

// What a buyer's invoice list adds to a data object.
class IAccounts {
public:
    virtual ~IAccounts() = default;
    // Stores the buyer and sets the statement's :idbuyer (does not reopen).
    virtual void SetBuyer(int buyer) = 0;
    virtual int GetBuyer() const = 0;
};

// A buyer's invoices with the sum of their lines (sumunits: whole ten-thousandths; null without lines),
// by date, then number. Read only: the invoice commands write Accounts through the ledger.
class TAccounts : public TMyADOData, public IAccounts {
public:
    void SetBuyer(int buyer) override;
    int GetBuyer() const override { return buyer_; }

protected:
    TAccounts() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TAccounts"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    IDataListenerPtr CreateListener() override;

private:
    int buyer_ = 0;
};

// Carries out the invoice commands (4 new, 5 delete, 7 close, 9 date, 10 number) through the ledger;
// afterwards the invoice list is read again and stands on the changed invoice.
class TAccntsListnr : public TDataListener {
public:
    // Called after a change with the invoice to stand on (0: the last one).
    std::function<void(int idaccnt)> onChanged;
    // The invoice the next proposal follows from.
    std::function<int()> lastInvoice;

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};

// Locked while the invoice the condition's dataset (the invoice cache) stands on is closed.
class TAccLockCondition : public TLockCondition {
public:
    bool IsLocked() override;
};
class TAccDetLockCond : public TAccLockCondition {};

// What the invoice list provider adds to a provider.
class IAccountsProv {
public:
    virtual ~IAccountsProv() = default;
    virtual int GetBuyer() const = 0;
    virtual Currency GetSuma() const = 0;
    virtual void SetBuyer(int buyer) = 0;
    virtual void SetSuma(Currency value) = 0;
};

// The invoice list provider: its data source shows the in-memory copy of the buyer's invoices
// (InvoiceCache), which a record lock keeps from changing while closed; every list linked under it
// gets a dataset lock frozen with a closed invoice. 500 ms after the copy's cursor stops, it sends
// cmdInvoiceRowChanged with the closed flag.
class TAccntsProv : public QObject, public TDataProv, public IAccountsProv {
public:
    TAccntsProv();
    ~TAccntsProv() override;

    int GetBuyer() const override;
    Currency GetSuma() const override;
    void SetBuyer(int buyer) override;
    void SetSuma(Currency value) override;

    data::MemTable& Cache() const { return *cache_; }
    // The invoice the cache stands on, 0 when none.
    int CurrentInvoice() const;
    bool CurrentClosed() const;
    // Reads the invoices again and stands on the given one (the last one when 0 or gone).
    void Reload(int idaccnt);
    QTimer& RowTimer() { return timer_; }

protected:
    void DoSetData(const IDataPtr& data) override;

private:
    void FillCache(int idaccnt);
    void CacheAfterPost();
    TAccounts* Accounts() const;

    std::unique_ptr<data::MemTable> cache_;
    ILockRecordPtr recordLock_;
    std::shared_ptr<TAccDetLockCond> detCondition_;
    std::vector<ILockDataSetPtr> detailLocks_;
    QTimer timer_;
    int lastInvoice_ = 0;
    bool filling_ = false;
    bool inPost_ = false;
    QVariant editedData_, editedNumber_;
};

std::shared_ptr<TAccntsProv> CreateAccountsProv();

// What the lines data object adds.
class IAccText {
public:
    virtual ~IAccText() = default;
    virtual Currency GetTotal() const = 0;
};

// Lines of the current invoice (linked under the invoice list by idaccnt); edizmlookup names the unit,
// onsum is the line's money.
class TAccText : public TMyADOData, public IAccText {
public:
    ~TAccText() override;
    Currency GetTotal() const override;

protected:
    TAccText() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TAccText"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& dataset) override;
    void CalcFields(data::Dataset& dataset) override;
    void DefineKeyFields() override { SetKeyFields({QStringLiteral("id")}); }
    IDataListenerPtr CreateListener() override;

private:
    std::unique_ptr<data::Dataset> units_;
};

// Line commands: 22 article chosen, 23 new line, 24 delete line, 26 clear, 28 reload.
class TAccTxtListnr : public TDataListener {
protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;

private:
    void CallAfterPost();
};

class IAccnTextProv {
public:
    virtual ~IAccnTextProv() = default;
    virtual void SetOnAfterPost(std::function<void(data::Dataset&)> handler) = 0;
    virtual Currency GetTotal() const = 0;
};

class TAccnTextProv : public TDataProv, public IAccnTextProv {
public:
    void SetOnAfterPost(std::function<void(data::Dataset&)> handler) override {
        onAfterPost_ = std::move(handler);
    }
    Currency GetTotal() const override;

protected:
    void DoSetData(const IDataPtr& data) override;

private:
    std::function<void(data::Dataset&)> onAfterPost_;
};

std::shared_ptr<TAccnTextProv> CreateAccTextProv();

// Buyers (special 3) and own firms (special 1) by short name, with their requisites.
class TBuyers : public TMyADOData {
protected:
    TBuyers() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TBuyers"); }
    QString GetSQL() const override;
};
class TSellers : public TMyADOData {
protected:
    TSellers() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TSellers"); }
    QString GetSQL() const override;
};
std::shared_ptr<TBuyers> CreateBuyers();
std::shared_ptr<TSellers> CreateSellers();

// The window's companion over an opened buyer list.
class TBuyer {
public:
    TBuyer();
    data::Dataset& Buyers() const { return *buyers_->GetDataSet(); }
    // The number of the buyer with the short name, 0 when none (the first of several of one name).
    int FindBuyerId(const QString& nik) const;

private:
    std::shared_ptr<TBuyers> buyers_;
};

}  // namespace noncash
