/*
 * Wraps a QProgressDialog as a PageProgress callback: each step sets the maximum to the total,
 * shows the page count and reports whether the user cancelled. The callback captures this, so it
 * must not be used after the ReportProgress is destroyed.
 */
#include "platform/reportengine/ReportProgress.h"

#include <QProgressDialog>

namespace reportengine {

ReportProgress::ReportProgress(const QString& label, QWidget* parent)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Отмена"), 0, 1, parent)) {
    dialog_->setObjectName(QStringLiteral("ReportProgress"));
    dialog_->setWindowTitle(label);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(700);
    // Without auto-close and auto-reset, reaching the maximum does not reset the dialog, so a
    // cancel stays readable until the end.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

ReportProgress::~ReportProgress() = default;

PageProgress ReportProgress::callback() {
    return [this](int painted, int total) { return step(painted, total); };
}

bool ReportProgress::step(int painted, int total) {
    if (dialog_->maximum() != total) dialog_->setMaximum(total);
    dialog_->setLabelText(
        QStringLiteral("%1: страница %2 из %3").arg(dialog_->windowTitle()).arg(painted).arg(total));
    // A modal progress window lets the events through here: it repaints and takes the cancel click.
    dialog_->setValue(painted);
    return !dialog_->wasCanceled();
}

}  // namespace reportengine
