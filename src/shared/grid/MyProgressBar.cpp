/*
 * Places a caption label and a progress bar over an area of a status bar. Setters only store the
 * caption, font size and area. Show needs a status bar set first, then reparents both widgets into
 * it and lays them out in one row. StepIt advances the bar and wraps past the maximum.
 */
#include "shared/grid/MyProgressBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

#include "shared/grid/GridExceptions.h"

namespace {
QString wrongParentMessage() {
    return QStringLiteral("Неверный класс родителя");
}
}  // namespace

// Both widgets start without a parent, hidden, with a range of 0..100, and are reparented only by
// Show.
TMyProgressBar::TMyProgressBar(QObject* owner) : QObject(owner), label_(new QLabel), bar_(new QProgressBar) {
    label_->setObjectName(QStringLiteral("lblProgress"));
    bar_->setObjectName(QStringLiteral("barProgress"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    label_->hide();
    bar_->hide();
}

TMyProgressBar::~TMyProgressBar() {
    // The status bar may already have freed them with itself.
    delete label_.data();
    delete bar_.data();
}

void TMyProgressBar::SetCaption(const QString& caption) {
    caption_ = caption;
}

void TMyProgressBar::SetFontSize(int size) {
    fontSize_ = std::clamp(size, 7, 24);
}

void TMyProgressBar::SetMax(int maximum) {
    // The maximum never drops below the minimum, so SetMax(-5) on a 0-based bar gives 0.
    if (bar_) bar_->setMaximum(std::max(maximum, bar_->minimum()));
}

void TMyProgressBar::SetParentBar(QStatusBar* bar) {
    if (!bar) throw EMyProgressBarException(wrongParentMessage());
    parentBar_ = bar;
}

void TMyProgressBar::SetRect(const Area& area) {
    area_ = area;
}

void TMyProgressBar::Show() {
    // Show raises the same wrong-parent error as SetParentBar when no status bar is set.
    if (!parentBar_) throw EMyProgressBarException(wrongParentMessage());
    if (!label_ || !bar_) return;
    const int statusHeight = parentBar_->height();

    label_->setParent(parentBar_);
    QFont font = label_->font();
    font.setPointSize(fontSize_);
    label_->setFont(font);
    label_->setText(caption_);
    label_->adjustSize();
    // The label is centred vertically in the status bar, one pixel in from the area's left.
    label_->move(area_.left + 1, (statusHeight - label_->height()) / 2);
    label_->show();

    bar_->setParent(parentBar_);
    const int barHeight = std::max((area_.bottom - area_.top) / 2, 1);
    const int barLeft = label_->geometry().right() + 1 + 10;
    // For example, with an area from 0 to 300 wide and 20 high and a label ending at x=60, the bar
    // starts at 71, is 10 high and 227 wide. A negative width becomes 0.
    const int barWidth = std::max(area_.right - area_.left - barLeft - 2, 0);
    bar_->setGeometry(barLeft, (statusHeight - barHeight) / 2, barWidth, barHeight);
    bar_->show();
    bar_->raise();
    // Raised last, the label stays above the bar.
    label_->raise();
}

void TMyProgressBar::SetVisible(bool visible) {
    if (bar_) bar_->setVisible(visible);
}

void TMyProgressBar::StepIt() {
    if (!bar_) return;
    // Like a classic progress bar, stepping past the maximum starts again from the minimum.
    int next = bar_->value() + step_;
    // With a range of 0..100, a value of 100 and a step of 1, the next value is 101, which becomes
    // 0 + 1 = 1.
    if (next > bar_->maximum()) next = bar_->minimum() + (next - bar_->maximum());
    bar_->setValue(next);
}
