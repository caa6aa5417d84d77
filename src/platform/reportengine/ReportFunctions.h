#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace reportengine {

// Functions the program offers to the expressions of designed reports ("[GETSUMPROPRUS(<totsum>)]").
// The program registers its function module at start; names are compared without regard to case.
using ReportFunction = std::function<QVariant(const QVariantList& args)>;

void registerReportFunction(const QString& name, ReportFunction function);
bool hasReportFunction(const QString& name);
// Runs the function of that name; nothing when none is registered.
std::optional<QVariant> callReportFunction(const QString& name, const QVariantList& args);

}  // namespace reportengine
