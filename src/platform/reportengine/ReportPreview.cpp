/*
 * A preview dialog that shows the pages in a ReportPageView under a toolbar. The navigation and
 * zoom actions act on the view; the view's currentPageChanged signal keeps the page label current.
 * Printing first asks for the printer and range through QPrintDialog, while export calls the
 * handler given at construction. During both, the dialog is disabled and errors go through
 * ui::guarded.
 */
#include "platform/reportengine/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/reportengine/ReportPageView.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportProgress.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"

namespace reportengine {

namespace {
QAction* toolAction(QToolBar* bar, const QString& name, const QString& text, const QIcon& icon,
                    const QKeySequence& key = {}) {
    QAction* a = bar->addAction(icon, text);
    a->setObjectName(name);
    a->setToolTip(text);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}
}  // namespace

// report_ is held by reference, so the prepared report must outlive the dialog.
ReportPreview::ReportPreview(const PreparedReport& report, PdfExportHandler exportPdf, QWidget* parent)
    : QDialog(parent), report_(report), exportPdf_(std::move(exportPdf)) {
    setObjectName(QStringLiteral("ReportPreview"));
    // A title that is blank after trimming falls back to a generic preview title.
    setWindowTitle(report.report().title.trimmed().isEmpty() ? QStringLiteral("Предварительный просмотр")
                                                             : report.report().title.trimmed());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1000, 800);

    // Only the pages in sight are painted, so a list of thousands of pages opens at once.
    preview_ = new ReportPageView(report_, this);
    connect(preview_, &ReportPageView::currentPageChanged, this, &ReportPreview::updatePageLabel);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* st = style();
    print_ = toolAction(bar, QStringLiteral("actPrint"), QStringLiteral("Печать"),
                        QIcon::fromTheme(QStringLiteral("document-print")), QKeySequence::Print);
    connect(print_, &QAction::triggered, this, &ReportPreview::printDocument);
    export_ = toolAction(bar, QStringLiteral("actExportPdf"), QStringLiteral("Экспорт в PDF"),
                         st->standardIcon(QStyle::SP_DialogSaveButton), QKeySequence::Save);
    // With no export handler, the action and its Save shortcut stay disabled.
    export_->setEnabled(bool(exportPdf_));
    connect(export_, &QAction::triggered, this, &ReportPreview::exportPdf);
    bar->addSeparator();
    auto* first =
        toolAction(bar, QStringLiteral("actFirstPage"), QStringLiteral("Первая страница"),
                   st->standardIcon(QStyle::SP_MediaSkipBackward), QKeySequence(Qt::CTRL | Qt::Key_Home));
    auto* prev = toolAction(bar, QStringLiteral("actPriorPage"), QStringLiteral("Предыдущая страница"),
                            st->standardIcon(QStyle::SP_ArrowLeft));
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    auto* next = toolAction(bar, QStringLiteral("actNextPage"), QStringLiteral("Следующая страница"),
                            st->standardIcon(QStyle::SP_ArrowRight));
    auto* last =
        toolAction(bar, QStringLiteral("actLastPage"), QStringLiteral("Последняя страница"),
                   st->standardIcon(QStyle::SP_MediaSkipForward), QKeySequence(Qt::CTRL | Qt::Key_End));
    // The navigation buttons show only their icons, while the other actions keep their text beside
    // the icon.
    for (QAction* a : std::initializer_list<QAction*>{first, prev, next, last})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addSeparator();
    auto* zoomIn = toolAction(bar, QStringLiteral("actZoomIn"), QStringLiteral("Крупнее"), QIcon(),
                              QKeySequence::ZoomIn);
    auto* zoomOut = toolAction(bar, QStringLiteral("actZoomOut"), QStringLiteral("Мельче"), QIcon(),
                               QKeySequence::ZoomOut);
    auto* fitWidth = toolAction(bar, QStringLiteral("actFitWidth"), QStringLiteral("По ширине"), QIcon());
    auto* fitPage =
        toolAction(bar, QStringLiteral("actFitPage"), QStringLiteral("Страница целиком"), QIcon());
    bar->addSeparator();
    auto* close = toolAction(bar, QStringLiteral("actClose"), QStringLiteral("Закрыть"),
                             st->standardIcon(QStyle::SP_DialogCloseButton));

    connect(first, &QAction::triggered, this, [this] { preview_->setCurrentPage(1); });
    // Stepping past either end is harmless, because setCurrentPage clamps the page: on page 1, the
    // previous-page action stays on page 1.
    connect(prev, &QAction::triggered, this,
            [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    connect(next, &QAction::triggered, this,
            [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    connect(last, &QAction::triggered, this, [this] { preview_->setCurrentPage(preview_->pageCount()); });
    // The view is the connection's context, so these actions stop acting once the view is gone.
    connect(zoomIn, &QAction::triggered, preview_, [this] { preview_->zoomIn(); });
    connect(zoomOut, &QAction::triggered, preview_, [this] { preview_->zoomOut(); });
    connect(fitWidth, &QAction::triggered, preview_, [this] { preview_->fitToWidth(); });
    connect(fitPage, &QAction::triggered, preview_, [this] { preview_->fitInView(); });
    connect(close, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_, 1);
    // Fit to width is chosen once the view is in the layout, so it follows the view's size from
    // then on.
    preview_->fitToWidth();
    // Set once here, because the label gets no signal for the page shown at start.
    updatePageLabel();
}

void ReportPreview::updatePageLabel() {
    pageLabel_->setText(
        QStringLiteral("Стр. %1 из %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

void ReportPreview::exportPdf() {
    // This check also covers direct calls, since the disabled action only stops the toolbar and
    // the shortcut.
    if (!exportPdf_) return;
    // The progress window lets events through: the preview waits until the document is written.
    setEnabled(false);
    // The guard re-enables the dialog on every way out, including an exception escaping the
    // handler.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    ui::guarded([&] { exportPdf_(report_); });
}

void ReportPreview::printDocument() {
    // The printer is set up with the report's paper before the dialog opens, so the dialog shows
    // that paper.
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, report_.report());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    // The range offered is 1..pageCount, which printReport turns into 0-based pages.
    dialog.setMinMax(1, report_.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return;
    setEnabled(false);
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    ui::guarded([&] {
        // The progress window is made inside the guarded call, so it closes when printing ends,
        // fails or is cancelled.
        ReportProgress progress(QStringLiteral("Печать"), this);
        printReport(report_, printer, progress.callback());
    });
}

}  // namespace reportengine
