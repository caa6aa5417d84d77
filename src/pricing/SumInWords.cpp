#include "core/IMyRegistry.h"
#include "pricing/SumToPropis.h"

namespace pricing {

QString SumInWords(double amount) {
    int currency = 0;
    try {
        currency =
            CreateMyRegistry()->ReadInteger(QStringLiteral("Currency"), QStringLiteral("SelCurrncy"), 0);
    } catch (const EMyRegistryErr&) {
        currency = -1;  // a setting that is no number names no currency
    }
    return SumInWordsForCurrency(currency, amount);
}

}  // namespace pricing
