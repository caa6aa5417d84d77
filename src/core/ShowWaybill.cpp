/*
 * Moves the host's waybill header list to a waybill number and shows the waybill window only when
 * that number is found.
 */
#include "core/ShowWaybill.h"

#include "core/IWaybillHost.h"
#include "platform/data/ControlsDisabled.h"
#include "platform/data/Dataset.h"

bool ShowWaybill(IWaybillHost& host, qint64 number, data::Dataset* lines) {
    host.EnsureWaybillWindow();
    data::Dataset* headers = host.WaybillHeaders();
    if (!headers || !headers->isActive()) return false;
    // The lines are brought to browse mode before the headers, so the lines are settled before
    // their header is.
    if (lines) lines->checkBrowseMode();
    headers->checkBrowseMode();
    bool found = false;
    {
        // The guard is scoped to the block and released before the window is shown.
        const data::ControlsDisabled held(*headers);
        found = headers->locate(QStringLiteral("idnakl"), number);
    }
    if (found) host.ShowWaybillWindow();
    return found;
}
