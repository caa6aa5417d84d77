/*
 * Helpers that find the main window by its class name, close the other top-level windows, and size
 * and place working windows inside a maximised main window, using the caption height as the unit.
 * PlaceOnFirstLoad places a window only while a per-window setting says it has never been placed.
 * KeepInsideMainWindow clamps a moving rectangle to the area below 4c. FilterGridDecimalKey passes
 * a grid key through FilterDecimalKey only while a floating-point cell is being edited.
 */
#include "core/WindowFunctions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/MyRegistry.h"

namespace {
const QString kMainFormClass = QStringLiteral("TMainForm");

bool isMainForm(const QWidget* w) {
    // The class may live in a namespace ("app::TMainForm").
    const QString name = QString::fromLatin1(w->metaObject()->className());
    // Matches the exact class name or any namespace-qualified name ending in "::TMainForm".
    return name == kMainFormClass || name.endsWith(QStringLiteral("::") + kMainFormClass);
}
}  // namespace

QWidget* FindMainWindow(const QWidget* near) {
    // The parent chain of near is searched first, then all top-level widgets.
    for (const QWidget* w = near; w; w = w->parentWidget())
        if (isMainForm(w)) return const_cast<QWidget*>(w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isMainForm(w)) return w;
    return nullptr;
}

void CloseChildForms() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Popups, tooltips and splash screens are skipped, and hidden windows are left as they
        // are.
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
        if (w->isVisible() && !isMainForm(w)) windows << w;
    }
    // Closing one window may free others; the guarded pointers skip those.
    for (const QPointer<QWidget>& w : windows)
        if (w) w->close();
}

bool IsCtrlDown() {
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

int CaptionHeight(const QWidget* window) {
    const QStyle* style = window ? window->style() : QApplication::style();
    // With a null window, the application style is used.
    return style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

namespace {
int limited(double wanted, int minimum, int maximum) {
    int value = static_cast<int>(std::lround(wanted));
    // The maximum applies only when it is set below QWIDGETSIZE_MAX; the minimum is applied last,
    // so it wins when the two conflict.
    if (maximum > 0 && maximum < QWIDGETSIZE_MAX) value = std::min(value, maximum);
    return std::max(value, minimum);
}
}  // namespace

QSize PlacementSize(QSize current, QSize mainClient, QSize screen, int caption, double fraction,
                    QSize minimum, QSize maximum) {
    // For example, with fraction 0.5, a 1600×900 client area and caption 30 on a larger screen,
    // the result is 800 wide and 0.5 × (900 − 90) = 405 high.
    if (screen.width() <= 800 || screen.height() <= 600) return current;
    return {limited(fraction * mainClient.width(), minimum.width(), maximum.width()),
            limited(fraction * (mainClient.height() - 3 * caption), minimum.height(), maximum.height())};
}

void PlaceInMainWindow(QWidget* window, double fraction, QWidget* mainWindow) {
    if (!window) return;
    if (!mainWindow) mainWindow = FindMainWindow(window);
    if (!mainWindow || !mainWindow->isMaximized()) return;

    const int c = CaptionHeight(mainWindow);
    const QScreen* screen = mainWindow->screen();
    const QSize size =
        PlacementSize(window->size(), mainWindow->rect().size(), screen ? screen->geometry().size() : QSize(),
                      c, fraction, window->minimumSize(), window->maximumSize());
    // Places the window at (c, 3c + c/2) in the main window; caption 30 gives (30, 105), with c/2
    // using integer division.
    QPoint topLeft = mainWindow->mapToGlobal(QPoint(c, 3 * c + c / 2));
    // A child widget's move uses its parent's coordinates, so the global point is converted.
    if (!window->isWindow() && window->parentWidget())
        topLeft = window->parentWidget()->mapFromGlobal(topLeft);
    window->resize(size);
    window->move(topLeft);
}

bool PlaceOnFirstLoad(QWidget* window, const QString& windowName, double fraction, QWidget* mainWindow) {
    const QString isFirstLoad = QStringLiteral("IsFirstLoad");
    // A new registry object is created for each call. The default of true makes a window with no
    // saved flag count as a first load.
    if (!CreateMyRegistry()->ReadBool(windowName, isFirstLoad, true)) return false;
    PlaceInMainWindow(window, fraction, mainWindow);
    // The flag is written after placing, even when PlaceInMainWindow did nothing because the main
    // window was not maximised.
    CreateMyRegistry()->WriteBool(windowName, isFirstLoad, false);
    return true;
}

QRect KeepInsideMainWindow(const QRect& moving, QWidget* mainWindow) {
    if (!mainWindow) mainWindow = FindMainWindow();
    if (!mainWindow || !mainWindow->isMaximized()) return moving;

    const int c = CaptionHeight(mainWindow);
    QRect bounds(mainWindow->mapToGlobal(QPoint(0, 0)), mainWindow->rect().size());
    // The top bound is 4c below the main window's top edge, for example 120 for caption 30.
    bounds.setTop(mainWindow->mapToGlobal(QPoint(0, 4 * c)).y());

    QRect r = moving;
    if (r.left() < bounds.left()) r.moveLeft(bounds.left());
    if (r.top() < bounds.top()) r.moveTop(bounds.top());
    // Right and bottom are applied after left and top, so a rectangle larger than the bounds ends
    // up aligned to the right and bottom edges.
    if (r.right() > bounds.right()) r.moveRight(bounds.right());
    if (r.bottom() > bounds.bottom()) r.moveBottom(bounds.bottom());
    return r;
}

QChar FilterGridDecimalKey(const TGridKeyContext& grid, QChar key) {
    if (grid.datasetEditing && grid.floatField && grid.editorOpen)
        return FilterDecimalKey(grid.editorText, key);
    return key;
}
