#pragma once

#include <vector>

namespace ui {

// Column widths that fill a grid's width in fixed proportions. Every vector holds the visible
// columns in their visual order.
namespace ColumnWidths {

// Widths in the proportions of `base` that add up to `available`, none below its `minimum`; when the
// minimums alone are wider than `available`, the columns keep their minimums and the grid scrolls.
// Columns marked `fixed` keep their base width.
std::vector<int> fit(const std::vector<int>& base, const std::vector<int>& minimum,
                     const std::vector<bool>& fixed, int available);

// The user gave column `index` the width `width`: the columns after it (or, for the last column, the
// ones before it) take up the difference in their proportions, so the row still fills `available`.
std::vector<int> resizeOne(const std::vector<int>& current, const std::vector<int>& minimum,
                           const std::vector<bool>& fixed, int index, int width, int available);

}  // namespace ColumnWidths
}  // namespace ui
