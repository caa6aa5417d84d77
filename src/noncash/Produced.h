#pragma once

#include "core/DataListener.h"
#include "core/DataProvider.h"
#include "core/MyADOData.h"
#include "platform/Currency.h"

namespace noncash {

// Shipments and returns: posted sale and return lines of buyers, once as the buyer's lines not yet
// on an invoice and once as the lines bound to the current invoice; binding and releasing them, and
// invoice lines made from the bound shipments.

// The fields every line list shows: data, idnakl, idgoods, mark, edizm, amount, price, idaccnt,
// idoper and onsum (the line's money).
void CreateLineFields(data::Dataset& ds);
void CalcLineSum(data::Dataset& ds);
// The money of the list's rows.
Currency LinesTotal(const data::Dataset& ds);

class IRawProduced {
public:
    virtual ~IRawProduced() = default;
    virtual void SetBuyer(int buyer) = 0;
    virtual int GetBuyer() const = 0;
};

// The lines of the current buyer not yet on an invoice, of one waybill kind.
class TRawProduced : public TMyADOData, public IRawProduced {
public:
    void SetBuyer(int buyer) override;
    int GetBuyer() const override { return buyer_; }
    int Kind() const { return kind_; }

protected:
    explicit TRawProduced(int kind) : kind_(kind) {}
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void CalcFields(data::Dataset& ds) override { CalcLineSum(ds); }
    QString Param() const;

private:
    int kind_;
    int buyer_ = 0;
};

class TBznRawProduced : public TRawProduced {
protected:
    TBznRawProduced() : TRawProduced(2) {}
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TBznRawProduced"); }
    IDataListenerPtr CreateListener() override;
};

class TRawVzvrt : public TRawProduced {
protected:
    TRawVzvrt() : TRawProduced(6) {}
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TRawVzvrt"); }
    IDataListenerPtr CreateListener() override;
};

// The lines of one waybill kind bound to the current invoice (linked under the invoice list).
class TProduced : public TMyADOData {
public:
    int Kind() const { return kind_; }
    // Releases the current line from its invoice and reads the list again.
    void UnbindCurrent();

protected:
    explicit TProduced(int kind) : kind_(kind) {}
    QString GetSQL() const override;
    void CreateFields(data::Dataset& ds) override;
    void CalcFields(data::Dataset& ds) override { CalcLineSum(ds); }

private:
    int kind_;
};

class TBznProduced : public TProduced {
protected:
    TBznProduced() : TProduced(2) {}
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TBznProduced"); }
    IDataListenerPtr CreateListener() override;
};

class TVozvrat : public TProduced {
protected:
    TVozvrat() : TProduced(6) {}
    friend class TMyADOData;
    QString ClassName() const override { return QStringLiteral("TVozvrat"); }
    IDataListenerPtr CreateListener() override;
};

// Binds the chosen lines of its unbilled list to an invoice (payload [idaccnt, idoper, …]); only keys
// that its own list holds are taken, so nothing but numbers read from the database reaches the
// statement. Then reloads and sends the follow-up command.
class TRawListener : public TDataListener {
public:
    TRawListener(int kind, uint8_t bindCommand, uint8_t followCommand, QList<uint8_t> reloadCommands)
        : kind_(kind), bind_(bindCommand), follow_(followCommand), reload_(std::move(reloadCommands)) {}

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
    virtual void Bind(const QList<int>& payload);

private:
    int kind_;
    uint8_t bind_, follow_;
    QList<uint8_t> reload_;
};
class TBznRawProdListener : public TRawListener {
public:
    TBznRawProdListener();
};
class TBznRawVzvrtListener : public TRawListener {
public:
    TBznRawVzvrtListener();
};

// Releases the chosen lines of its billed list (payload [idaccnt, idoper, …]), reloads, sends the
// follow-up command; the shipments' listener also makes invoice lines (25).
class TProdListener : public TDataListener {
public:
    TProdListener(uint8_t unbindCommand, uint8_t followCommand, uint8_t reloadCommand)
        : unbind_(unbindCommand), follow_(followCommand), reload_(reloadCommand) {}

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
    virtual void Unbind(const QList<int>& payload);

private:
    uint8_t unbind_, follow_, reload_;
};
class TBznProdListener : public TProdListener {
public:
    TBznProdListener();

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};
class TBznVzvrtListener : public TProdListener {
public:
    TBznVzvrtListener();
};

// Providers of the unbilled lists: SetBuyer reloads.
class TRawProdProv : public TDataProv, public IRawProduced {
public:
    void SetBuyer(int buyer) override;
    int GetBuyer() const override;

protected:
    void DoSetData(const IDataPtr& data) override;
};
class TRawVzvrtProv : public TRawProdProv {};
class TProducedProv : public TDataProv {};
class TVozvrtProv : public TDataProv {};

std::shared_ptr<TRawProdProv> CreateRawProdProv();
std::shared_ptr<TRawVzvrtProv> CreateRawVzvrtProv();
std::shared_ptr<TProducedProv> CreateProducedProv();
std::shared_ptr<TVozvrtProv> CreateVozvrtProv();

}  // namespace noncash
