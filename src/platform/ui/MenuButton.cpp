#include "platform/ui/MenuButton.h"

#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace ui {

MenuButton::MenuButton(const QString& text, QMenu* menu, QWidget* parent) : QToolButton(parent) {
    setText(text);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
}

QSize MenuButton::sizeHint() const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    const QSize plain = style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, this);
    return {plain.width() + arrowRoom(), plain.height()};
}

void MenuButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    // The panel as the style draws it (raised under the mouse, sunken while the menu is open), then
    // the caption in the left part and the arrow in the room kept at the right.
    QStyleOptionToolButton panel = option;
    panel.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);
    const QRect inner = option.rect.adjusted(0, 0, -arrowRoom(), 0);
    painter.drawItemText(inner, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                         option.state & QStyle::State_Enabled, option.text, QPalette::ButtonText);
    QStyleOption arrow = option;
    arrow.rect = QRect(inner.right() - 2, option.rect.top(), arrowRoom(), option.rect.height());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
}

}  // namespace ui
