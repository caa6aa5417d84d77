#pragma once

#include <memory>

#include "core/GUIListener.h"

namespace noncash {

class TfrmBznal;
class TBznDolg;

// The GUI listeners of the non-cash window: they take the window (TfrmBznal) and react to the same
// broker commands the data listeners carry out, by moving the focus, switching tabs, enabling
// buttons and keeping the debtors list.
using TBznCustmGUIListnr = TGUIListener<TfrmBznal>;

class TBznDolgListnr;

// Focus and tabs (3, 6, 11, 12, 22, 27, 36) and the debtors list (31).
class TBznGUIListener : public TBznCustmGUIListnr {
public:
    ~TBznGUIListener() override;
    TBznDolgListnr* DolgListener() const { return dolg_.get(); }

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;

private:
    void ShowDebtors();
    std::unique_ptr<TBznDolgListnr> dolg_;
};

// Button states after every command that changes what the buttons may do.
class TBznButtnsListener : public TBznCustmGUIListnr {
protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};

// The toolbar: printing the invoice and the delivery note (29, 30) with the options of the print tab,
// and choosing a buyer from the debtors list (39).
class TBznToolbarLstnr : public TBznCustmGUIListnr {
protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;
};

// Keeps the debt of the buyer shown in the window current after closing an invoice, a payment, a
// posted sale or return, or a transfer.
class TBznDolgListnr : public TBznCustmGUIListnr {
public:
    void SetDolg(std::shared_ptr<TBznDolg> dolg) { dolg_ = std::move(dolg); }
    const std::shared_ptr<TBznDolg>& GetDolg() const { return dolg_; }

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;

private:
    std::shared_ptr<TBznDolg> dolg_;
};

}  // namespace noncash
