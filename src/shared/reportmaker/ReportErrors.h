#pragma once

#include "platform/Exception.h"

namespace reportmaker {

// A report asked to show without its data.
class ENoDataForReport : public Exception {
public:
    ENoDataForReport() : Exception(QStringLiteral("Нет данных для отчета")) {}
};

}  // namespace reportmaker
