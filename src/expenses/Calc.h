#pragma once

#include <QDate>
#include <QDateTime>

#include "core/MyADOData.h"
#include "platform/Currency.h"

namespace expenses {

// A figure of the profit window could not be computed; carries the database's message.
TOVARIX_EXCEPTION(EProfitCalcException, Exception)

// The figures of the profit window, by the kind number of their statement.
enum TCalcKind : int {
    kCashSales = 0,
    kNonCashSales = 1,
    kCashReturns = 2,
    kNonCashReturns = 3,
    kCashSalesMargin = 4,
    kNonCashSalesMargin = 5,
    kCashReturnsMargin = 6,
    kNonCashReturnsMargin = 7,
    kExpenses = 8,
    kWriteOffs = 9,
    kCalcKindCount = 10
};

// One aggregate of the profit window as a data object: the statement chosen by the kind, with the
// period's two parameters :start and :fin, giving one row of one column.
class TCalc : public TMyADOData {
public:
    int Kind() const { return kind_; }
    // The statement of a kind; raises EProfitCalcException outside 0..9.
    static QString Statement(int kind);

protected:
    explicit TCalc(int kind);
    QString ClassName() const override { return QStringLiteral("TCalc"); }
    QString GetSQL() const override { return Statement(kind_); }
    friend class TMyADOData;

private:
    int kind_;
};

// The figure of the kind for the days start..fin (both included), as exact money; an empty sum is 0.
// Any failure is raised again as EProfitCalcException with the same message.
Currency CalcSum(int kind, const QDate& start, const QDate& fin);

}  // namespace expenses
