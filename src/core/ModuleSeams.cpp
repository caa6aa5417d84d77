/*
 * Provides the one process-wide seams object, made on first call.
 */
#include "core/ModuleSeams.h"

TModuleSeams& TModuleSeams::instance() {
    static TModuleSeams seams;
    return seams;
}
