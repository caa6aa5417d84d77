/*
 * Does width arithmetic on parallel vectors of the visible columns. fit first reserves the fixed
 * columns. It then keeps pinning columns whose share would fall below their minimum until the rest
 * all fit, and floors the remaining shares, giving the rounding rest to one column. resizeOne pins
 * the dragged column and calls fit on the columns that take up the difference, with whatever room
 * the others leave.
 */
#include "platform/ui/ColumnWidths.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ui::ColumnWidths {

std::vector<int> fit(const std::vector<int>& base, const std::vector<int>& minimum,
                     const std::vector<bool>& fixed, int available) {
    const size_t n = base.size();
    std::vector<int> out(n, 0);
    std::vector<bool> done(n, false);
    int left = available;
    for (size_t i = 0; i < n; ++i)
        if (fixed[i]) {
            // A fixed column takes its base width, or its minimum if that is larger, and that room
            // leaves the pool.
            out[i] = std::max(base[i], minimum[i]);
            done[i] = true;
            left -= out[i];
        }
    // Columns that would fall below their minimum keep it; the others share what is left.
    for (bool again = true; again;) {
        again = false;
        double total = 0;
        for (size_t i = 0; i < n; ++i)
            if (!done[i]) total += std::max(1, base[i]);
        // The total is zero only when no free column remains.
        if (total <= 0) break;
        const double ratio = left / total;
        for (size_t i = 0; i < n; ++i) {
            // Example: base {100,100}, minimum {0,150}, available 200 gives a ratio of 1. The
            // second column (100 < 150) is pinned at 150, and the next pass gives the first one
            // the remaining 50.
            if (done[i] || std::max(1, base[i]) * ratio >= minimum[i]) continue;
            out[i] = minimum[i];
            done[i] = true;
            left -= out[i];
            again = true;
        }
    }
    // Rounded shares; the rounding rest goes to the widest free column (or, when every column is at
    // its minimum, to the widest one that may grow).
    double total = 0;
    for (size_t i = 0; i < n; ++i)
        if (!done[i]) total += std::max(1, base[i]);
    size_t widest = n;
    const int pool = left;
    for (size_t i = 0; i < n; ++i) {
        if (done[i]) continue;
        // Example: base {50,50} and a pool of 101 floor to 50 each. The rest of 1 goes to the
        // first column, because a tie keeps the earlier one.
        out[i] = int(std::floor(std::max(1, base[i]) * pool / total));
        left -= out[i];
        if (widest == n || out[i] > out[widest]) widest = i;
    }
    if (widest == n)
        for (size_t i = 0; i < n; ++i)
            if (!fixed[i] && (widest == n || out[i] > out[widest])) widest = i;
    // When the minimums exceed the room, `left` is negative and nothing is taken away, so the
    // widths add up to more than `available`.
    if (widest < n && left > 0) out[widest] += left;
    return out;
}

std::vector<int> resizeOne(const std::vector<int>& current, const std::vector<int>& minimum,
                           const std::vector<bool>& fixed, int index, int width, int available) {
    const int n = int(current.size());
    std::vector<int> out = current;
    if (index < 0 || index >= n) return out;
    out[index] = std::max(width, minimum[size_t(index)]);
    // The columns that give or take the difference.
    int first = index + 1;
    int last = n;
    bool anyFree = false;
    for (int i = first; i < last; ++i) anyFree = anyFree || !fixed[size_t(i)];
    // When every column after the dragged one is fixed, or it is the last column, the columns
    // before it take up the difference instead.
    if (!anyFree) {
        first = 0;
        last = index;
    }
    int taken = 0;
    for (int i = 0; i < n; ++i)
        if (i < first || i >= last) taken += out[size_t(i)];
    std::vector<int> base(current.begin() + first, current.begin() + last);
    std::vector<int> mins(minimum.begin() + first, minimum.begin() + last);
    std::vector<bool> fix(fixed.begin() + first, fixed.begin() + last);
    const std::vector<int> rest = fit(base, mins, fix, available - taken);
    std::copy(rest.begin(), rest.end(), out.begin() + first);
    return out;
}

}  // namespace ui::ColumnWidths
