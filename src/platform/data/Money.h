#pragma once

#include <QString>

class Currency;

namespace data {

// Money as every window shows it: thousands grouped by the Russian locale's blank, two decimals after
// the decimal comma ("1 093,73", "-5 768 061,64"), right-aligned by whoever shows it (grid columns,
// footers, labels). A money field or column takes moneyFormat(); a text put together in code takes
// moneyText. A price kept with more decimals shows them after the two (moneyFormatExtra()).
QString moneyFormat();
// The purchase price, which may carry up to five decimals: "#,##0.00###".
QString moneyFormatExtra();
QString moneyText(double value);
// Exact for money held as Currency (rounded half away from zero to kopecks).
QString moneyText(const Currency& value);

}  // namespace data
