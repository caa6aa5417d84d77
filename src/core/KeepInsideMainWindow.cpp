/*
 * Attaches an event filter to a top-level window so that, after each move, the window's frame is
 * pulled back to the position KeepInsideMainWindow computes from the main window.
 */
#include "core/KeepInsideMainWindow.h"

#include <QEvent>
#include <QWidget>

#include "core/WindowFunctions.h"

TKeepInsideMainWindow* TKeepInsideMainWindow::install(QWidget* window) {
    return new TKeepInsideMainWindow(window);
}

TKeepInsideMainWindow::TKeepInsideMainWindow(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool TKeepInsideMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only moves of the watched top-level window are handled, and adjusting_ skips the Move event
    // raised by the filter's own correction.
    if (watched != window_ || event->type() != QEvent::Move || adjusting_ || !window_->isWindow())
        return false;
    const QRect frame = window_->frameGeometry();
    const QRect inside = KeepInsideMainWindow(frame, FindMainWindow(window_));
    if (inside.topLeft() != frame.topLeft()) {
        adjusting_ = true;
        window_->move(inside.topLeft());
        adjusting_ = false;
    }
    return false;
}
