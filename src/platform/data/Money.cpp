/*
 * Doubles go through the shared money display format; Currency values use their own two-decimal
 * text, with its blanks swapped for the display locale's group separator.
 */
#include "platform/data/Money.h"

#include "platform/Currency.h"
#include "platform/data/DisplayFormat.h"

namespace data {

QString moneyFormat() {
    return QStringLiteral("#,##0.00");
}

QString moneyFormatExtra() {
    return QStringLiteral("#,##0.00###");
}

QString moneyText(double value) {
    return DisplayFormat::formatFloat(value, moneyFormat());
}

QString moneyText(const Currency& value) {
    QString text = value.toString(2, true);
    text.replace(u' ', DisplayFormat::locale().groupSeparator());
    return text;
}

}  // namespace data
