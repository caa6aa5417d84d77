#pragma once

#include <QDate>
#include <QString>
#include <array>

#include "platform/Currency.h"

namespace expenses {

// The figures of the profit window for a period and the texts it shows, without the window: the
// window and the admin tool's "profit" both read them from here.
class TProfitFigures {
public:
    // Runs the ten statements for the days start..fin (both included); raises EProfitCalcException.
    static TProfitFigures Calculate(const QDate& start, const QDate& fin);
    // Figures given by kind (0..9), as Calculate reads them.
    explicit TProfitFigures(const std::array<Currency, 10>& byKind = {}) : s_(byKind) {}

    Currency ByKind(int kind) const { return s_.at(size_t(kind)); }

    Currency SalesCash() const { return s_[0]; }
    Currency SalesNonCash() const { return s_[1]; }
    Currency SalesTotal() const { return s_[0] + s_[1]; }
    Currency ReturnsCash() const { return s_[2]; }
    Currency ReturnsNonCash() const { return s_[3]; }
    Currency ReturnsTotal() const { return s_[2] + s_[3]; }
    Currency NetCash() const { return s_[0] - s_[2]; }
    Currency NetNonCash() const { return s_[1] - s_[3]; }
    Currency NetTotal() const { return NetCash() + NetNonCash(); }
    Currency MarginCash() const { return s_[4] - s_[6]; }
    Currency MarginNonCash() const { return s_[5] - s_[7]; }
    Currency MarginTotal() const { return MarginCash() + MarginNonCash(); }
    Currency Expenses() const { return s_[8]; }
    Currency WriteOffs() const { return s_[9]; }
    // Margin less expenses and write-offs; negative is a loss.
    Currency Profit() const { return MarginTotal() - Expenses() - WriteOffs(); }

    // "Прибыль" when the profit is not negative, "Убыток" otherwise.
    QString ProfitCaption() const;
    // The profit's absolute value.
    QString ProfitText() const;

    // An amount as the window writes it: two decimals, the decimal comma, no grouping ("1234,50").
    static QString Amount(Currency x);
    // The cash part of a row: "=  (нал) 1234,50".
    static QString Cash(Currency x);
    // The non-cash part of a row: "+  (б\нал) 1234,50".
    static QString NonCash(Currency x);

private:
    std::array<Currency, 10> s_;
};

}  // namespace expenses
