#pragma once

#include <QPointer>

#include "core/DataIntf.h"
#include "core/Listener.h"

class IWaybillHost;

// The broker listener of the main data module: opens the waybill window on a waybill number
// (cmdShowNaklad). Its component must implement IWaybillHost.
class TDMListnr : public Broker::TCustomListener, public IComponentListener {
public:
    void SetComponent(QObject* component) override;

protected:
    void HandleCommand(const Broker::ICommandPtr& command) override;

private:
    void ShowNaklad(const QList<int>& numbers);

    QPointer<QObject> component_;
    IWaybillHost* host_ = nullptr;
};
