/*
 * Changes the prices of chosen lines of a sale and parses the wanted total typed by the user. Each
 * price change first checks, through changeable, that the waybill is an unposted sale; only then
 * does it run an update on the Journal table. The update is limited by a condition text from
 * SelectedLinesCondition. ParseTotal turns the typed text into a float, or nothing.
 */
#include "waybills/LinePrices.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

#include "waybills/NakladKinds.h"

namespace waybills {

namespace {
// Only kind kSale, and only while not posted.
bool changeable(int idk, bool done) {
    return idk == kSale && !done;
}
}  // namespace

QString TLinePrices::SelectedLinesCondition(const QVariant& currentLine, const QList<qint64>& selectedLines) {
    if (currentLine.isNull() || !currentLine.isValid()) return QStringLiteral("idoper = 0");
    // The current line comes first and duplicates are kept. Current 12 with selected {12, 15}
    // gives "idoper in (12,12,15)", which still matches each line once.
    QStringList ids{QString::number(currentLine.toLongLong())};
    for (qint64 id : selectedLines) ids << QString::number(id);
    return QStringLiteral("idoper in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool TLinePrices::Discount(sql::Connection& c, int idk, bool done, double percent, const QString& condition) {
    if (!changeable(idk, done)) return false;
    // A 3 per cent discount on a price of 200 gives 200 - 200 * 0.03 = 194.
    c.execute(QStringLiteral("update Journal set price=price-price*(:percent/100) where ") + condition,
              {{QStringLiteral("percent"), percent}});
    return true;
}

bool TLinePrices::AtCost(sql::Connection& c, int idk, bool done, const QString& condition) {
    if (!changeable(idk, done)) return false;
    c.execute(QStringLiteral("update Journal set price=zak where ") + condition);
    return true;
}

bool TLinePrices::ToTotal(sql::Connection& c, int idk, bool done, double total, const QString& condition) {
    if (!changeable(idk, done)) return false;
    const QVariant sum = c.scalar(QStringLiteral("select sum(price*amount) from Journal where ") + condition);
    // Only prices are scaled, the amounts stay. Lines summing to 400 with a wanted 300 give a
    // factor of 0.75, so 100 and 300 become 75 and 225. A Null or non-positive sum gives 1, and
    // the update then leaves prices as they are while still returning true.
    const double factor = !sum.isNull() && sum.toDouble() > 0 ? total / sum.toDouble() : 1.0;
    c.execute(QStringLiteral("update Journal set price=price*:factor where ") + condition,
              {{QStringLiteral("factor"), factor}});
    return true;
}

std::optional<float> TLinePrices::ParseTotal(const QString& text) {
    QString t = text;
    // Only the first point becomes a comma. "1.5" becomes "1,5", while "1.5.2" becomes "1,5.2" and
    // fails the pattern.
    const int point = int(t.indexOf(QLatin1Char('.')));
    if (point >= 0) t[point] = QLatin1Char(',');
    // A number with the decimal comma: sign, digits, one comma, an exponent; blanks around it.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+,?\\d*|,\\d+)([eE][-+]?\\d+)?\\s*$"));
    if (!number.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Values beyond the float range are refused so the cast below stays in range; the value keeps
    // only single precision.
    if (!ok || !std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(value);
}

}  // namespace waybills
