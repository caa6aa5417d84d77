#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>

// A captioned progress indicator that sits over an area of a status bar during long loops
// (connecting, building lists). It owns its label and bar and frees them with itself.
class TMyProgressBar : public QObject {
    Q_OBJECT
public:
    // The area the indicator occupies inside the status bar, in its coordinates.
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    explicit TMyProgressBar(QObject* owner = nullptr);
    ~TMyProgressBar() override;

    void SetCaption(const QString& caption);
    // Kept within 7..24.
    void SetFontSize(int size);
    void SetMax(int maximum);
    // Raises EMyProgressBarException for an empty status bar.
    void SetParentBar(QStatusBar* bar);
    void SetRect(const Area& area);
    // Puts the label and the bar into the status bar and shows them; needs the status bar.
    void Show();
    // Shows or hides the bar only.
    void SetVisible(bool visible);
    void StepIt();

    int fontSize() const { return fontSize_; }
    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }

private:
    QPointer<QLabel> label_;
    QPointer<QProgressBar> bar_;
    QPointer<QStatusBar> parentBar_;
    Area area_;
    int step_ = 1;
    int fontSize_ = 8;
    QString caption_;
};
