#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace windows {

// Keeps a window above the other windows of the program: whenever another ordinary window of the
// program becomes active (the main window, the journal), the kept window is raised over it without
// taking the focus. Dialogs and modal windows are left alone so that a message box is never covered,
// and other applications are not affected at all. Several kept windows (the catalogue and the
// waybill) do not fight: they are raised in the order they were last active, so the one used last
// stays on top of the others.
class TStayOnTopInProgram : public QObject {
    Q_OBJECT
public:
    // Installs the keeper, owned by the window.
    static TStayOnTopInProgram* install(QWidget* window);

    explicit TStayOnTopInProgram(QWidget* window);
    ~TStayOnTopInProgram() override;

    // Whether `window` goes back above `activated`, a window of the program that just became active.
    static bool shouldRaiseOver(const QWidget* window, const QWindow* activated);
    // The kept windows, the one active last at the end.
    static QList<QWidget*> keptWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activeWindowChanged(QWindow* activated);

    QPointer<QWidget> window_;
};

}  // namespace windows
