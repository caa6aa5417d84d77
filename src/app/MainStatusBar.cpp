/*
 * Builds the status bar's two fixed-width plain-text panels and routes text by panel number: 0 is
 * the hint label, any other number the database label. beginProgress lays a fresh TMyProgressBar
 * over panel 0, replacing any bar still alive. stepProgress advances it and endProgress destroys
 * it.
 */
#include "app/MainStatusBar.h"

#include <QLabel>
#include <QProgressBar>

#include "shared/grid/MyProgressBar.h"

namespace app {

namespace {
QLabel* panelLabel(const QString& name, int width, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(4, 0, 4, 0);
    label->setFixedWidth(width);
    return label;
}
}  // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("MainStatusBar"));
    hintLabel_ = panelLabel(QStringLiteral("pnlHint"), kHintPanelWidth, this);
    addWidget(hintLabel_);
    databaseLabel_ = panelLabel(QStringLiteral("pnlDatabase"), kDatabasePanelWidth, this);
    addWidget(databaseLabel_);
    setStyleSheet(QStringLiteral("QStatusBar::item { border: 1px solid palette(mid); border-radius: 2px; }"));
}

TMainStatusBar::~TMainStatusBar() = default;

QString TMainStatusBar::panelText(int panel) const {
    // Any panel other than 0 returns the full text last set, not the possibly elided label text.
    return panel == 0 ? hintLabel_->text() : databaseText_;
}

void TMainStatusBar::setPanelText(int panel, const QString& text) {
    if (panel == 0) {
        hintLabel_->setText(text);
    } else {
        // A long path keeps its beginning and its file name; the whole of it is the panel's tooltip.
        databaseText_ = text;
        // Margins of 4 on each side of the 250-pixel label leave 242, so room is about 234 pixels.
        const int room = databaseLabel_->contentsRect().width() - 8;
        databaseLabel_->setText(databaseLabel_->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
        databaseLabel_->setToolTip(text);
    }
}

void TMainStatusBar::beginProgress(const QString& label, int maximum) {
    hintLabel_->clear();
    progress_ = std::make_unique<TMyProgressBar>();
    progress_->SetParentBar(this);
    progress_->SetRect({5, 1, kHintPanelWidth - 2, height() - 1});
    progress_->SetCaption(label);
    progress_->SetFontSize(8);
    progress_->SetMax(maximum);
    progress_->Show();
    // The work runs on this thread without returning to the event loop: paint now.
    repaint();
}

void TMainStatusBar::stepProgress() {
    // Steps before beginProgress or after endProgress do nothing.
    if (!progress_) return;
    progress_->StepIt();
    progress_->bar()->repaint();
}

void TMainStatusBar::endProgress() {
    progress_.reset();
}

}  // namespace app
