#pragma once

#include <QString>
#include <functional>

namespace waybills {

// Opens a written workbook with the desktop's spreadsheet program; when the desktop has none, says
// in a box where the file is.
void OpenSpreadsheet(const QString& path);

// Tests put their own opener in place (the desktop's program must not start); returns the previous.
using SpreadsheetOpener = std::function<void(const QString& path)>;
SpreadsheetOpener SetSpreadsheetOpener(SpreadsheetOpener opener);

// The spreadsheet programs looked for on the path (LibreOffice, Gnumeric, …); empty when none.
QString FindSpreadsheetProgram();

}  // namespace waybills
