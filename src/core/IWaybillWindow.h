#pragma once

// What the rules of the main data module need of the one waybill window. The waybills module
// installs it on the module while the window exists (TDataModDatasets::SetWaybillWindow).
class IWaybillWindow {
public:
    virtual ~IWaybillWindow() = default;
    // Before a new line: the drop-down article pickers of the lines grid (columns "idlookup" and
    // "idgoodslookup") are reset to no value.
    virtual void ResetLinePickers() = 0;
    virtual void SetToolbarEnabled(bool enabled) = 0;
    // Adjusts the window to the current waybill's kind, place and posted state.
    virtual void AdjustToWaybill(int idk, int idow, bool done) = 0;
    // The article chosen in the goods table goes into the line being edited.
    virtual void TakeSelectedArticle() = 0;
    virtual void ShowWindow() = 0;
};
