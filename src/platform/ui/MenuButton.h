#pragma once

#include <QToolButton>

class QMenu;

namespace ui {

// A toolbar button that opens a menu: its caption followed by a clear down arrow, the whole button
// opening the menu at once (the style's own mark, a few pixels in the corner, reads as a stray comma).
class MenuButton : public QToolButton {
    Q_OBJECT
public:
    MenuButton(const QString& text, QMenu* menu, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The room the arrow takes at the right of the caption.
    static int arrowRoom() { return 14; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
