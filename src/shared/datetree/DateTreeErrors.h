#pragma once

#include "platform/Exception.h"

namespace datetree {

// Failures of the date tree component.
TOVARIX_EXCEPTION(EDateTreeVwException, Exception)

// The component was asked to build or to read a period before it was given its tree view.
class ETreeVwNotAssigned : public EDateTreeVwException {
public:
    ETreeVwNotAssigned() : EDateTreeVwException(QStringLiteral("Свойство TreeView не задано")) {}
};

}  // namespace datetree
