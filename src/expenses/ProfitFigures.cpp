/*
 * Fills the ten figures by calling CalcSum once per kind for the period. Amounts are formatted
 * through data::moneyText, with the cash and non-cash prefixes added in front.
 */
#include "expenses/ProfitFigures.h"

#include "expenses/Calc.h"
#include "platform/data/Money.h"

namespace expenses {

TProfitFigures TProfitFigures::Calculate(const QDate& start, const QDate& fin) {
    std::array<Currency, 10> byKind;
    for (int kind = 0; kind < kCalcKindCount; ++kind) byKind[size_t(kind)] = CalcSum(kind, start, fin);
    return TProfitFigures(byKind);
}

QString TProfitFigures::ProfitCaption() const {
    return Profit() >= Currency() ? QStringLiteral("Прибыль") : QStringLiteral("Убыток");
}

QString TProfitFigures::ProfitText() const {
    const Currency p = Profit();
    // The sign is dropped because ProfitCaption carries it, so -250 and 250 give the same text.
    return Amount(p < Currency() ? -p : p);
}

QString TProfitFigures::Amount(Currency x) {
    return data::moneyText(x);
}

QString TProfitFigures::Cash(Currency x) {
    return QStringLiteral("=  (нал) ") + Amount(x);
}

QString TProfitFigures::NonCash(Currency x) {
    return QStringLiteral("+  (б\\нал) ") + Amount(x);
}

}  // namespace expenses
