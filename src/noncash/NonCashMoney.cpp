/*
 * Converts between database money, typed sums and the fixed-point Currency type, and builds the
 * statement fragments that count money in whole ten-thousandths. LineSum and SqlLineUnits are
 * meant to agree, so a total built here and one summed by a statement match. CheckedMoney guards
 * every sum a user posts. IdListText and PointText render keys and sums as statement text.
 */
#include "noncash/NonCashMoney.h"

#include <cmath>

#include "noncash/NonCashErrors.h"
#include "platform/sql/JetFormat.h"

namespace noncash {

namespace {
// Far beyond any shop's turnover, far inside the money type.
constexpr double kMaxMoney = 1e12;
}  // namespace

Currency LineSum(const QVariant& price, const QVariant& amount) {
    if (price.isNull() || amount.isNull()) return {};
    const double product = price.toDouble() * amount.toDouble();
    // An overflowing or NaN product gives a zero sum rather than an exception.
    if (!std::isfinite(product)) return {};
    return Currency::fromDouble(sql::jet::jetRoundHalfEven(product, 4));
}

QString SqlLineUnits(const QString& price, const QString& amount) {
    // For example, price 1.5 and amount 3 give CLng(CCur(4.5) * 10000) = 45000, an integer that
    // Sum adds exactly.
    return QStringLiteral("CLng(CCur(%1 * %2) * 10000)").arg(price, amount);
}

QString SqlMoneyUnits(const QString& column) {
    return QStringLiteral("CLng(CCur(%1) * 10000)").arg(column);
}

Currency FromUnits(const QVariant& units) {
    if (units.isNull()) return {};
    return Currency::fromScaled(units.toLongLong());
}

Currency CheckedMoney(const QVariant& value) {
    if (value.isNull()) return {};
    double d = 0;
    bool ok = true;
    // A Currency already held in the variant is returned as it is, without the range check below.
    if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>();
    if (value.typeId() == QMetaType::QString) {
        // Text goes through Currency::parse, so a typed sum is read as money first and then
        // range-checked as a double.
        const Currency c = Currency::parse(value.toString(), &ok);
        if (!ok) throw ENonCashError(QStringLiteral("Неверная сумма: «%1»").arg(value.toString()));
        d = c.toDouble();
    } else {
        d = value.toDouble(&ok);
        if (!ok) throw ENonCashError(QStringLiteral("Неверная сумма: «%1»").arg(value.toString()));
    }
    // For example, 1e12 typed or computed is refused, and so is an infinity; -999999999999 passes.
    if (!std::isfinite(d) || std::fabs(d) >= kMaxMoney)
        throw ENonCashError(QStringLiteral("Сумма %1 слишком велика").arg(value.toString()));
    return Currency::fromDouble(d);
}

QString IdListText(const QList<int>& ids) {
    QString text;
    for (int id : ids) text += QString::number(id) + QLatin1Char(',');
    return text;
}

QString PointText(Currency value) {
    QString text = value.toString(2);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

}  // namespace noncash
