#include "shared/windows/StayOnTopInProgram.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace windows {

TStayOnTopInProgram* TStayOnTopInProgram::install(QWidget* window) {
    return new TStayOnTopInProgram(window);
}

namespace {
const char* const kKept = "stayOnTopInProgram";

// Whether the activated window belongs to another kept window.
bool isKept(const QWindow* activated) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == activated) return w->property(kKept).toBool();
    return false;
}
}  // namespace

TStayOnTopInProgram::TStayOnTopInProgram(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("StayOnTopInProgram"));
    window->setProperty(kKept, true);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TStayOnTopInProgram::activeWindowChanged);
}

bool TStayOnTopInProgram::shouldRaiseOver(const QWidget* window, const QWindow* activated) {
    if (!window || !activated || !window->isVisible() || window->isMinimized()) return false;
    const QWindow* own = window->windowHandle();
    if (!own || activated == own) return false;
    // Only ordinary top-level windows; dialogs, pop-ups and tool tips stay where they are.
    if ((activated->flags() & Qt::WindowType_Mask) != Qt::Window) return false;
    if (activated->modality() != Qt::NonModal || QApplication::activeModalWidget()) return false;
    if (isKept(activated)) return false;
    // Windows of the kept window itself already lie above it.
    for (const QWindow* p = activated->transientParent(); p; p = p->transientParent())
        if (p == own) return false;
    return true;
}

void TStayOnTopInProgram::activeWindowChanged(QWindow* activated) {
    if (!shouldRaiseOver(window_, activated)) return;
    // After the activation has settled, so that the window manager does not raise the other again.
    QTimer::singleShot(0, this, [this, activated = QPointer<QWindow>(activated)] {
        // Only if it is still the active one: another window of the program (the waybill opened by
        // an action of the main window) may have been activated meanwhile.
        if (activated && QGuiApplication::focusWindow() == activated && shouldRaiseOver(window_, activated))
            window_->raise();
    });
}

}  // namespace windows
