/*
 * Provides the program's report script functions. One static list of ScriptFunction entries, built
 * on first use, serves both the name lookup in call() and the registration with the report engine.
 * GetSumPropRus turns its argument into a double and hands it to SumInWords.
 */
#include "pricing/TFunctions.h"

#include "platform/reportengine/ReportFunctions.h"

#include "pricing/SumToPropis.h"

namespace pricing {

const std::vector<ScriptFunction>& TFunctions::functions() {
    static const std::vector<ScriptFunction> list = {
        {QStringLiteral("GETSUMPROPRUS"), QStringLiteral("function GetSumPropRus(Asumma: Variant): string"),
         QStringLiteral("Мои функции"),
         QStringLiteral("Функция GetSumPropRus возвращает значение суммы прописью"),
         [](const QVariantList& args) { return QVariant(GetSumPropRus(args.value(0))); }}};
    return list;
}

// A case-insensitive linear search of the list; an unknown name returns nullopt.
std::optional<QVariant> TFunctions::call(const QString& name, const QVariantList& args) {
    for (const ScriptFunction& f : functions())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f.call(args);
    return std::nullopt;
}

QString TFunctions::GetSumPropRus(const QVariant& asumma) {
    double amount = 0;
    if (asumma.isValid() && !asumma.isNull()) {
        bool ok = false;
        amount = asumma.toDouble(&ok);
        if (!ok) {  // text from a template field may carry the Russian decimal comma
            QString text = asumma.toString().trimmed();
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            // For example, "12,50" becomes 12.5, while text that still is no number, such as "12
            // 345,00", throws EFunctionArgument.
            amount = text.toDouble(&ok);
            if (!ok)
                throw EFunctionArgument(
                    QStringLiteral("Значение \"%1\" не является суммой").arg(asumma.toString()));
        }
    }
    return SumInWords(amount);
}

void TFunctions::RegisterWithReportEngine() {
    // Each name is registered with the same call used by call().
    for (const ScriptFunction& f : functions()) reportengine::registerReportFunction(f.name, f.call);
}

}  // namespace pricing
