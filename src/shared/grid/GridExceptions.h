#pragma once

#include "platform/Exception.h"

// Failures of the filtering grid and of its companions.
TOVARIX_EXCEPTION(EMyDBGridEhException, Exception)
TOVARIX_EXCEPTION(EMyDBGridEhInvalidFilter, EMyDBGridEhException)
TOVARIX_EXCEPTION(EMyProgressBarException, Exception)
