/*
 * Provides one shared help window, held through a QPointer: once that window is destroyed, the
 * pointer reads null and instance creates a new one. ShowHelpContext builds a fresh THelpIndex
 * from HelpFile on every call, reports an error if the help file is missing, and otherwise shows
 * the mapped page, or the contents, in that window. HelpContextOf walks up a widget's parents to
 * the first positive helpContext property.
 */
#include "app/HelpWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/HelpIndex.h"
#include "platform/AppInfo.h"
#include "platform/ui/Dialogs.h"

namespace app {

namespace {
QPointer<THelpWindow>& theWindow() {
    static QPointer<THelpWindow> window;
    return window;
}
}  // namespace

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Справка - %1").arg(ApplicationTitle()));
    resize(900, 680);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tbxtlbrHelp"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here: pages of the help in the window, web and mail addresses outside.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link is resolved against the current page, so "other.html#x" stays in the
        // folder of the page being shown.
        const QUrl url = browser_->source().resolved(link);
        if (url.isLocalFile())
            browser_->setSource(url);
        else
            QDesktopServices::openUrl(url);
    });

    auto* contents =
        toolbar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Содержание"));
    contents->setObjectName(QStringLiteral("actHelpContents"));
    auto* back = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"));
    back->setObjectName(QStringLiteral("actHelpBack"));
    back->setEnabled(false);
    auto* forward =
        toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Вперед"));
    forward->setObjectName(QStringLiteral("actHelpForward"));
    forward->setEnabled(false);
    // The index is rebuilt from HelpFile on each click, so a later SetHelpFile is picked up.
    connect(contents, &QAction::triggered, this, [this] { showPage(THelpIndex(HelpFile()).contentsPage()); });
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    // Back and forward start disabled and follow the browser's history signals from then on.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(browser_);
}

void THelpWindow::showPage(const QUrl& url) {
    browser_->setSource(url);
    show();
    // show alone does not restore a minimised window, so it is shown normally before being raised.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

THelpWindow* THelpWindow::instance(QWidget* parent) {
    if (!theWindow()) {
        theWindow() = new THelpWindow(parent);
        if (parent) {
            const QRect area = parent->window()->geometry();
            // Only on creation. A parent window at (0,0) sized 1000x800 has its centre at
            // (499,399) by QRect's rounding, so a 900x680 window moves to (49,59). Later calls
            // ignore the parent and keep the window where it is.
            theWindow()->move(area.center() - QPoint(theWindow()->width() / 2, theWindow()->height() / 2));
        }
    }
    return theWindow();
}

THelpWindow* THelpWindow::existing() {
    return theWindow();
}

void ShowHelpContents(QWidget* parent) {
    ShowHelpContext(parent, 0);
}

void ShowHelpContext(QWidget* parent, int context) {
    const THelpIndex index(HelpFile());
    if (!index.exists()) {
        ui::showError(QStringLiteral("Файл справки '%1' не найден").arg(HelpFile()));
        return;
    }
    // A context of 0 or below opens the contents directly; an unmapped positive context also
    // reaches the contents, through pageFor.
    THelpWindow::instance(parent)->showPage(context > 0 ? index.pageFor(context) : index.contentsPage());
}

int HelpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A missing property converts to 0, so the search goes on to the parent; the nearest
        // widget with a positive number wins, and 0 means none along the chain.
        const int context = w->property("helpContext").toInt();
        if (context > 0) return context;
    }
    return 0;
}

}  // namespace app
