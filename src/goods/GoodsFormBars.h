#pragma once

namespace goods {

class TGoodsForm;

// The toolbars and menus of the catalogue window, built from the actions the window found or made:
// the section toolbar and the tree's pop-up menu, the catalogue toolbar with its sub-menus
// "Документы", "Ценники" and "Наценка", the order toolbar and the grid's pop-up menus.
class TGoodsFormBars {
public:
    static void build(TGoodsForm& form);

private:
    static void createMenus(TGoodsForm& f);
    static void createToolbars(TGoodsForm& f);
};

}  // namespace goods
