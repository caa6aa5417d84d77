/*
 * Resets the four bands and empties the section list.
 */
#include "platform/report/Report.h"

namespace report {

void Report::clear() {
    titleBand.reset();
    pageHeader.reset();
    pageFooter.reset();
    summary.reset();
    sections.clear();
}

}  // namespace report
