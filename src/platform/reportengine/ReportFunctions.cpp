/*
 * Keeps one process-wide table of report functions under upper-cased names, so registering,
 * checking and calling all match names without regard to case.
 */
#include "platform/reportengine/ReportFunctions.h"

#include <QHash>

namespace reportengine {

namespace {

// Built on first use; registering a name again replaces the earlier function.
QHash<QString, ReportFunction>& functions() {
    static QHash<QString, ReportFunction> table;
    return table;
}

}  // namespace

void registerReportFunction(const QString& name, ReportFunction function) {
    functions().insert(name.toUpper(), std::move(function));
}

bool hasReportFunction(const QString& name) {
    return functions().contains(name.toUpper());
}

std::optional<QVariant> callReportFunction(const QString& name, const QVariantList& args) {
    const auto it = functions().constFind(name.toUpper());
    if (it == functions().constEnd()) return std::nullopt;
    return it.value()(args);
}

}  // namespace reportengine
