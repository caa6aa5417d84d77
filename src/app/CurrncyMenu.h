#pragma once

#include <QMenu>

class QAction;

namespace app {

// "Валюта": the currency of amounts in words, a radio group of "рубль" (tag 0) and "гривна" (tag 1).
// The item whose tag equals "Currency"/"SelCurrncy" of the settings is marked; choosing an item stores
// its tag there.
class TCurrncyMenu : public QMenu {
    Q_OBJECT

public:
    explicit TCurrncyMenu(QWidget* parent = nullptr);

    QAction* item(int tag) const;
    // The tag of the marked item, -1 when none is marked.
    int selectedTag() const;

private:
    void choose(QAction* item);
};

}  // namespace app
