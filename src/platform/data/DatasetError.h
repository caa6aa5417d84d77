#pragma once

#include "platform/Exception.h"

namespace data {

// Failures of a dataset: a missing field, a wrong value, an operation in the wrong state.
TOVARIX_EXCEPTION(EDatasetError, Exception)
// A local filter expression that cannot be parsed or evaluated.
TOVARIX_EXCEPTION(EFilterError, EDatasetError)

}  // namespace data
