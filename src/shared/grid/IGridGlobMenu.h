#pragma once

#include <memory>

class TDBGridEh;

// The column menu of a grid (its top-left corner cell): hide and show columns, remembered per grid.
class IGridGlobMenu {
public:
    virtual ~IGridGlobMenu() = default;
    virtual void AttachGrid(TDBGridEh* grid) = 0;
    // Hides the menu columns that the stored choice hides (it never shows a hidden column).
    virtual void ApplyVisibleCols() = 0;
    // Makes the first visible, editable column current (unless the grid is read-only).
    virtual void FocusFirstEditable() = 0;
};

using IGridGlobMenuPtr = std::shared_ptr<IGridGlobMenu>;
