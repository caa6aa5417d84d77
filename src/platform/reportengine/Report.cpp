/*
 * Empties a report of its bands and sections, keeping title, paper and margins.
 */
#include "platform/reportengine/Report.h"

namespace reportengine {

void Report::clear() {
    titleBand.reset();
    pageHeader.reset();
    pageFooter.reset();
    summary.reset();
    sections.clear();
}

}  // namespace reportengine
