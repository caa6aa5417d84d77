#pragma once

#include <memory>

#include "core/DataListener.h"
#include "core/DataProvider.h"
#include "core/MyADOData.h"
#include "platform/Currency.h"

namespace noncash {

// Payments received against the current invoice, debt transfers out of and into it, and its power
// of attorney; all linked under the invoice list and frozen with a closed invoice.

// Payments of the current invoice, by date and bank document number. A save or a delete sends
// cmdPaymentsChanged.
class TPayment : public TMyADOData {
protected:
    TPayment() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TPayment"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void DefineKeyFields() override { SetKeyFields({QStringLiteral("idpmnt")}); }
    IDataListenerPtr CreateListener() override;
};

// 1 new payment dated today; 2 delete the current one (or only cancel the one being typed).
class TPaymntListnr : public TDataListener {
protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};

class TPaymntProv : public TDataProv {};

// The kinds of a transfer: 1 долг, -1 остаток, 0 <нет данных>.
class TDolgText : public TMyADOData {
protected:
    TDolgText() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TDolgText"); }
    QString GetSQL() const override {
        return QStringLiteral("select idtrans, trans from DolgText order by trans desc");
    }
};

// Transfers booked on the current invoice. calcsuma = idtrans × suma leaves this invoice and
// arrives on idacctrans. A transfer to an invoice that does not exist, is closed or belongs to
// another buyer is refused; an incomplete one is stored with zeros after a message. A save sends
// cmdReloadIncomingTransfers.
class TDolgOut : public TMyADOData {
protected:
    TDolgOut() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TDolgOut"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void CalcFields(data::Dataset& ds) override;
    void DefineKeyFields() override { SetKeyFields({QStringLiteral("id")}); }
    IDataListenerPtr CreateListener() override;

private:
    std::shared_ptr<TDolgText> kinds_;
};

// Transfers from other invoices into the current one (read only).
class TDolgIn : public TMyADOData {
protected:
    TDolgIn() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TDolgIn"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void CalcFields(data::Dataset& ds) override;
    IDataListenerPtr CreateListener() override;

private:
    std::shared_ptr<TDolgText> kinds_;
};

// 35 new transfer; 37 delete the current one (or cancel the one being typed).
class TDolgOutListnr : public TDataListener {
protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};
// 38 reload.
class TDolgInListnr : public TDataListener {
protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};

// The power of attorney of the current invoice: doveren (number and date of the document) and person
// (who collects the goods).
class TDoveren : public TMyADOData {
protected:
    TDoveren() = default;
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TDoveren"); }
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void DefineKeyFields() override { SetKeyFields({QStringLiteral("id")}); }
    IDataListenerPtr CreateListener() override;
};
class TDovListnr : public TDataListener {};

// The money of a transfer list's rows (Σ idtrans × suma).
Currency TransfersTotal(const data::Dataset& ds);
// The money of the payment list's rows.
Currency PaymentsTotal(const data::Dataset& ds);

std::shared_ptr<TPaymntProv> CreatePaymntProv();
IDataProvPtr CreateDolgOutProv();
IDataProvPtr CreateDolgInProv();
IDataProvPtr CreateDoverenProv();

}  // namespace noncash
