#pragma once

#include <QObject>
#include <QString>

namespace app {

// The application's hint events ("MainAppEvents"): reports every change of the status-bar text that
// any window of the program asks for (the long hint of the action or widget under the mouse), so that
// the main window's status bar shows the hints of the working windows as well.
class TApplicationEvents : public QObject {
    Q_OBJECT

public:
    explicit TApplicationEvents(QObject* parent = nullptr);
    ~TApplicationEvents() override;

    QString hint() const { return hint_; }

signals:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString hint_;
};

}  // namespace app
