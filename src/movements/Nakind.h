#pragma once

#include "core/MyADOData.h"

namespace movements {

// The names of the waybill kinds.
class TNakind : public TMyADOData {
protected:
    QString ClassName() const override { return QStringLiteral("TNakind"); }
    QString GetSQL() const override { return QStringLiteral("select idk, kind from Kind"); }
    friend class TMyADOData;
};

}  // namespace movements
