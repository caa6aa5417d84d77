#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace waybills {

class TNakladForm;

// The bars and menus of the waybill window, built from the main window's actions (or the window's
// own ones when it has no main window): the toolbar with the eight kinds, the journal, deletion, the
// documents and price tags, and the waybill navigator; the panel under the lines with the clear
// button, the line navigator, the optional colouring and auto-refresh boxes and "Проводка"; and the
// sale's pop-up menu with its discounts and "Всего на сумму".
class TNakladFormBars {
public:
    // Actions, toolbar and the sale's pop-up menu.
    static void build(TNakladForm& form);
    // The panel under the lines (needs the lines grid).
    static QWidget* createBottomPanel(TNakladForm& f, QWidget* parent);

private:
    static void createActions(TNakladForm& f);
    static QAction* ensureAction(TNakladForm& f, const QString& name, const QString& caption,
                                 const QString& hint, std::function<void()> work);
    static void createToolbar(TNakladForm& f);
    static void createKassentaBoxes(TNakladForm& f, QWidget* panel);
    static void createSalePopup(TNakladForm& f);
    // A sub-menu of the own firms for one of the three forms printed on a firm's behalf.
    static void firmMenu(TNakladForm& f, QMenu* menu, const QString& actionName,
                         std::function<void(qint64)> print);
};

}  // namespace waybills
