#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Exception.h"

namespace pricing {

// A script function got an argument it cannot use (a text that is no number where money is due).
TOVARIX_EXCEPTION(EFunctionArgument, Exception)

// A function the program offers to the scripts of designed report templates.
struct ScriptFunction {
    QString name;         // as the engine calls it, upper case: "GETSUMPROPRUS"
    QString declaration;  // "function GetSumPropRus(Asumma: Variant): string"
    QString category;     // "Мои функции"
    QString description;
    std::function<QVariant(const QVariantList& args)> call;
};

// The program's own module of report script functions. The report engine takes the list once at
// start (declarations for the template designer) and routes every call of an unknown function name
// through call(); the templates of the non-cash documents print "[GETSUMPROPRUS(<totsum>)]".
class TFunctions {
public:
    static const std::vector<ScriptFunction>& functions();
    // Runs the function of that name (any case); nothing when the module has no such function.
    static std::optional<QVariant> call(const QString& name, const QVariantList& args);

    // GetSumPropRus: a Null (or missing) argument counts as 0; the value is taken as money and
    // written in words in the currency of the settings.
    static QString GetSumPropRus(const QVariant& asumma);

    // Hands every function to the report engine's designed reports (idempotent); the program, the
    // admin tool and the tests call it once at start.
    static void RegisterWithReportEngine();
};

}  // namespace pricing
