#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/sql/Connection.h"

namespace waybills {

// The price changes of an unposted sale's lines (the sale pop-up menu): a discount in per cent, the
// purchase price, or the prices scaled so the chosen lines come to a wanted total. The numbers reach
// the statements as bound parameters; only the line numbers of the condition are written into it.
class TLinePrices {
public:
    // The lines a change applies to: "idoper = 0" (none) without a current line, otherwise
    // "idoper in (" the current line and the selected ones ")".
    static QString SelectedLinesCondition(const QVariant& currentLine, const QList<qint64>& selectedLines);

    // Each returns false and changes nothing unless the waybill is an unposted sale.
    static bool Discount(sql::Connection& c, int idk, bool done, double percent, const QString& condition);
    static bool AtCost(sql::Connection& c, int idk, bool done, const QString& condition);
    // The factor is the wanted total over the lines' current total, or 1 when that is not above 0.
    static bool ToTotal(sql::Connection& c, int idk, bool done, double total, const QString& condition);

    // The text of "Всего на сумму" as a number: the first point counts as the decimal comma, and the
    // value is held in single precision. Nothing when the text is not a number.
    static std::optional<float> ParseTotal(const QString& text);
    static QString NotANumberMessage() {
        return QStringLiteral("В поле  [Всего на сумму]  нужно вводить только число");
    }
};

}  // namespace waybills
