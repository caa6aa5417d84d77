#include "shared/windows/StayOnTopInProgram.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace windows {

namespace {

// The kept windows in the order they were last active (the last one on top).
QList<QPointer<QWidget>>& kept() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void moveToTop(QWidget* window) {
    QList<QPointer<QWidget>>& list = kept();
    list.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    list.append(window);
}

// Whether the activated window belongs to a kept window.
bool isKept(const QWindow* activated) {
    for (const QPointer<QWidget>& w : kept())
        if (w && w->windowHandle() == activated) return true;
    return false;
}

}  // namespace

TStayOnTopInProgram* TStayOnTopInProgram::install(QWidget* window) {
    return new TStayOnTopInProgram(window);
}

TStayOnTopInProgram::TStayOnTopInProgram(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("StayOnTopInProgram"));
    moveToTop(window);
    window->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TStayOnTopInProgram::activeWindowChanged);
}

TStayOnTopInProgram::~TStayOnTopInProgram() {
    kept().removeIf([this](const QPointer<QWidget>& w) { return !w || w == window_; });
}

QList<QWidget*> TStayOnTopInProgram::keptWindows() {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : kept())
        if (w) out << w;
    return out;
}

bool TStayOnTopInProgram::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)) {
        moveToTop(window_);
        // The active window is never left under another kept one raised a moment before.
        if (event->type() == QEvent::WindowActivate) window_->raise();
    }
    return QObject::eventFilter(watched, event);
}

bool TStayOnTopInProgram::shouldRaiseOver(const QWidget* window, const QWindow* activated) {
    if (!window || !activated || !window->isVisible() || window->isMinimized()) return false;
    const QWindow* own = window->windowHandle();
    if (!own || activated == own) return false;
    // Only ordinary top-level windows; dialogs, pop-ups and tool tips stay where they are.
    if ((activated->flags() & Qt::WindowType_Mask) != Qt::Window) return false;
    if (activated->modality() != Qt::NonModal || QApplication::activeModalWidget()) return false;
    // Another kept window made active stays in front.
    if (isKept(activated)) return false;
    // Windows of the kept window itself already lie above it.
    for (const QWindow* p = activated->transientParent(); p; p = p->transientParent())
        if (p == own) return false;
    return true;
}

void TStayOnTopInProgram::activeWindowChanged(QWindow* activated) {
    if (!shouldRaiseOver(window_, activated)) return;
    // After the activation has settled, so that the window manager does not raise the other again;
    // and only if it is still the active one (an action of the main window may have shown the
    // waybill meanwhile). Every kept window goes up, the one used last at the end.
    QTimer::singleShot(0, this, [this, activated = QPointer<QWindow>(activated)] {
        if (!activated || QGuiApplication::focusWindow() != activated || !shouldRaiseOver(window_, activated))
            return;
        for (QWidget* w : keptWindows())
            if (w->isVisible() && !w->isMinimized()) w->raise();
    });
}

}  // namespace windows
