#pragma once

class QWidget;

namespace goods {

class TGoodsForm;

// The toolbars and menus of the catalogue window, built from the actions the window found or made:
// the section toolbar and the tree's pop-up menu, the catalogue toolbar with its sub-menus
// "Документы", "Ценники" and "Наценка", the order toolbar and the grid's pop-up menus.
class TGoodsFormBars {
public:
    static void build(TGoodsForm& form);
    // The record navigator with its hints and the refresh button, into the parent's row layout.
    static void createNavigator(TGoodsForm& f, QWidget* parent);
    // The window's layout kept between runs: the "Контекстное меню" choice, "Округлять", the tree's
    // width, the toolbars' places and the grid's columns (the position and size go by WindowLayout).
    static void restoreLayout(TGoodsForm& f);
    static void saveLayout(TGoodsForm& f);

private:
    static void createMenus(TGoodsForm& f);
    static void createToolbars(TGoodsForm& f);
};

}  // namespace goods
