#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace goods {

// Keeps a window above the other windows of the program: whenever another ordinary window of the
// program becomes active (the main window, a waybill, the journal), the kept window is raised over
// it without taking the focus. Dialogs and modal windows are left alone so that a message box is
// never covered, and other applications are not affected at all.
class TStayOnTopInProgram : public QObject {
    Q_OBJECT
public:
    // Installs the keeper, owned by the window.
    static TStayOnTopInProgram* install(QWidget* window);

    explicit TStayOnTopInProgram(QWidget* window);

    // Whether `window` goes back above `activated`, a window of the program that just became active.
    static bool shouldRaiseOver(const QWidget* window, const QWindow* activated);

private:
    void activeWindowChanged(QWindow* activated);

    QPointer<QWidget> window_;
};

}  // namespace goods
