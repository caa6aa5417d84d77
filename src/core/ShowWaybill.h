#pragma once

#include <QtGlobal>

class IWaybillHost;
namespace data {
class Dataset;
}

// "Show waybill N", the one way every window opens the waybill window on a waybill (the journal, the
// broker's cmdShowNaklad, the waybill window's own "find"): creates the window when missing, stores
// what it is editing (`lines`, the current waybill's lines, when given; then the header), moves the
// host's waybill list to the number and shows the window on it. False, with the list where it was and
// the window not shown, when the list is closed or has no such waybill. A refused edit is raised as
// it is.
bool ShowWaybill(IWaybillHost& host, qint64 number, data::Dataset* lines = nullptr);
