#pragma once

#include <memory>

#include "platform/reportengine/PreparedReport.h"

namespace reportengine {

// Breaks a report into pages. Page 1 starts with the title band, then the page header (when it
// prints on the first page); every following page starts with the page header and the column headers
// that repeat. A band that does not fit below the last one starts a new page; a column header keeps
// its first row with it. The page footer sits at the bottom of every page, the summary follows the
// last row.
PreparedReport prepareReport(std::shared_ptr<const Report> report);

}  // namespace reportengine
