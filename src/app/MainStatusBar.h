#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace app {

// The main window's status bar ("MainStatusBar") with its two panels: panel 0 (500 pixels) shows the
// hints and, while the database opens, a progress bar with its label; panel 1 (250 pixels) shows the
// database file in use or why there is none.
class TMainStatusBar : public QStatusBar {
    Q_OBJECT

public:
    static constexpr int kHintPanelWidth = 500;
    static constexpr int kDatabasePanelWidth = 250;

    explicit TMainStatusBar(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    void beginProgress(const QString& label, int maximum);
    void stepProgress();
    void endProgress();
    bool progressVisible() const;
    QProgressBar* progressBar() const { return progressBar_; }

private:
    QStackedWidget* hintPanel_;
    QLabel* hintLabel_;
    QWidget* progressPanel_;
    QLabel* progressLabel_;
    QProgressBar* progressBar_;
    QLabel* databaseLabel_;
};

}  // namespace app
