#pragma once

#include <QString>
#include <memory>

#include "platform/reportengine/ReportPainter.h"

class QProgressDialog;
class QWidget;

namespace reportengine {

// The progress of painting many pages (PDF export, printing) in a modal window with a cancel
// button. The window appears only when the work lasts longer than a moment; meanwhile the program's
// windows keep repainting.
class ReportProgress {
public:
    explicit ReportProgress(const QString& label, QWidget* parent = nullptr);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    // What the painting reports its pages to; it stops once the user cancels.
    PageProgress callback();
    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    bool step(int painted, int total);

    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace reportengine
