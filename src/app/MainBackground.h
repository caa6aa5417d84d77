#pragma once

#include <QWidget>

namespace app {

// The client area of the main window behind the working windows: the program's name and a line that
// tells what to do next (pick a command, or connect a database when none is open).
class TMainBackground : public QWidget {
    Q_OBJECT

public:
    explicit TMainBackground(QWidget* parent = nullptr);

    void setConnected(bool connected);
    bool connected() const { return connected_; }
    QString prompt() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool connected_ = false;
};

}  // namespace app
