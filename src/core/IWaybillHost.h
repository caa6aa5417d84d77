#pragma once

namespace data {
class Dataset;
}

// What the main data module offers its broker listener: the shared waybill header list and the one
// waybill window, which the waybills module creates on demand.
class IWaybillHost {
public:
    virtual ~IWaybillHost() = default;
    virtual data::Dataset* WaybillHeaders() = 0;
    // Creates the waybill window when it does not exist yet.
    virtual void EnsureWaybillWindow() = 0;
    virtual void ShowWaybillWindow() = 0;
};
