#pragma once

#include <QObject>

class QWidget;

// Keeps a working window inside the client area of the maximised main window while it is moved.
class TKeepInsideMainWindow : public QObject {
    Q_OBJECT
public:
    // Installs a filter owned by the window.
    static TKeepInsideMainWindow* install(QWidget* window);

    explicit TKeepInsideMainWindow(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool adjusting_ = false;
};
