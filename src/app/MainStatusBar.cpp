#include "app/MainStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

namespace app {

namespace {
QLabel* panelLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}
}  // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("MainStatusBar"));
    setSizeGripEnabled(true);

    hintPanel_ = new QStackedWidget(this);
    hintPanel_->setObjectName(QStringLiteral("pnlHint"));
    hintPanel_->setFixedWidth(kHintPanelWidth);
    hintLabel_ = panelLabel(QStringLiteral("lblHint"), hintPanel_);
    hintPanel_->addWidget(hintLabel_);

    progressPanel_ = new QWidget(hintPanel_);
    progressPanel_->setObjectName(QStringLiteral("pnlProgress"));
    auto* row = new QHBoxLayout(progressPanel_);
    row->setContentsMargins(5, 1, 2, 1);
    row->setSpacing(6);
    progressLabel_ = new QLabel(progressPanel_);
    progressLabel_->setObjectName(QStringLiteral("lblProgress"));
    QFont small = progressLabel_->font();
    small.setPointSize(8);
    progressLabel_->setFont(small);
    progressBar_ = new QProgressBar(progressPanel_);
    progressBar_->setObjectName(QStringLiteral("MyProgressBar"));
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumHeight(14);
    row->addWidget(progressLabel_);
    row->addWidget(progressBar_, 1);
    hintPanel_->addWidget(progressPanel_);
    addWidget(hintPanel_);

    databaseLabel_ = panelLabel(QStringLiteral("lblDatabase"), this);
    databaseLabel_->setFixedWidth(kDatabasePanelWidth);
    addWidget(databaseLabel_);
    setStyleSheet(QStringLiteral("QStatusBar::item { border: 1px solid palette(mid); border-radius: 2px; }"));
}

QString TMainStatusBar::panelText(int panel) const {
    return panel == 0 ? hintLabel_->text() : databaseLabel_->text();
}

void TMainStatusBar::setPanelText(int panel, const QString& text) {
    if (panel == 0) {
        hintLabel_->setText(text);
    } else {
        databaseLabel_->setText(text);
        // The path may be longer than the panel: the whole of it shows as the panel's tooltip.
        databaseLabel_->setToolTip(text);
    }
}

void TMainStatusBar::beginProgress(const QString& label, int maximum) {
    hintLabel_->clear();
    progressLabel_->setText(label);
    progressBar_->setRange(0, qMax(maximum, 1));
    progressBar_->setValue(0);
    hintPanel_->setCurrentWidget(progressPanel_);
    // The work runs on this thread without returning to the event loop: paint now.
    hintPanel_->repaint();
}

void TMainStatusBar::stepProgress() {
    progressBar_->setValue(qMin(progressBar_->value() + 1, progressBar_->maximum()));
    progressBar_->repaint();
}

void TMainStatusBar::endProgress() {
    hintPanel_->setCurrentWidget(hintLabel_);
    progressBar_->reset();
}

bool TMainStatusBar::progressVisible() const {
    return hintPanel_->currentWidget() == progressPanel_;
}

}  // namespace app
