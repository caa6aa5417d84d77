#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Exception.h"

namespace sql {
class Connection;
}

namespace pricing {

// A price change that cannot be made (an unknown article, a percentage or a result out of range, an
// article without a name). Nothing of the change is stored.
TOVARIX_EXCEPTION(EPriceChange, Exception)

// The three kinds of a price change.
enum class PriceKind {
    Price = 0,     // price = price × (1 + p/100)
    Markup = 1,    // price = purchase price × (1 + p/100)
    Purchase = 2,  // purchase price = purchase price × (1 + p/100)
};

// A new price rounded up to a "nice" value: from 1 upwards to the next half unit (after rounding to
// the cent), from 0.1 to 1 to the next 0.05, below 0.1 to the next 0.005, and so on; 0 and negative
// values stay. Without rounding the value is returned unchanged.
double RoundPrice(double x, bool round = true);

// One article a change touched: its old and new value of the changed column.
struct PriceChangeRow {
    qint64 idgoods = 0;
    double oldValue = 0;
    double newValue = 0;
};

struct PriceChangeResult {
    std::vector<PriceChangeRow> changed;
    // Articles left as they were: "price = purchase + N%" of an article without a purchase price
    // would sell it for nothing.
    std::vector<qint64> withoutPurchasePrice;
};

// Changes the prices of the given articles in one transaction, in the order given: the changed
// column is written and the article gets its check mark. The progress is told every few hundred
// articles; when it returns false the change is rolled back and EAbort raised.
class TPriceChange {
public:
    using Progress = std::function<bool(int done, int total)>;

    // The largest percentage accepted; a cut of 100 % or more would leave no price.
    static constexpr double kMaxPercent = 10000;
    static constexpr double kMaxValue = 1e12;

    static QString columnOf(PriceKind kind) {
        return kind == PriceKind::Purchase ? QStringLiteral("zak") : QStringLiteral("price");
    }
    // Raises EPriceChange for a percentage the change cannot use.
    static void checkPercent(double percent);
    // The new value of one article; nothing for an article the change leaves alone.
    static std::optional<double> newValue(PriceKind kind, const QVariant& price, const QVariant& zak,
                                          double percent, bool round);

    static PriceChangeResult apply(sql::Connection& conn, const QList<qint64>& ids, PriceKind kind,
                                   double percent, bool round, const Progress& progress = {});
};

}  // namespace pricing
