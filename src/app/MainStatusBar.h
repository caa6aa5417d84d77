#pragma once

#include <QStatusBar>
#include <memory>

class QLabel;
class TMyProgressBar;

namespace app {

// The main window's status bar ("MainStatusBar") with its two panels: panel 0 (500 pixels) shows the
// hints and, while the database opens, a captioned progress bar over it; panel 1 (250 pixels) shows
// the database file in use or why there is none.
class TMainStatusBar : public QStatusBar {
    Q_OBJECT

public:
    static constexpr int kHintPanelWidth = 500;
    static constexpr int kDatabasePanelWidth = 250;

    explicit TMainStatusBar(QWidget* parent = nullptr);
    ~TMainStatusBar() override;

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // Panel 0 is cleared and the progress bar with its label covers it until endProgress.
    void beginProgress(const QString& label, int maximum);
    void stepProgress();
    void endProgress();
    TMyProgressBar* progress() const { return progress_.get(); }

private:
    QLabel* hintLabel_;
    QLabel* databaseLabel_;
    QString databaseText_;
    std::unique_ptr<TMyProgressBar> progress_;
};

}  // namespace app
