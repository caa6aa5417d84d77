/*
 * Stores and restores per-window settings in the program's registry, under a key taken from the
 * window's object name, or its class name when the window has none. It also places working windows
 * inside the main window. Every registry access catches Exception and falls back to the default
 * value, or does nothing. placeWorkingWindow chains the steps: first-load placement, else the
 * stored layout, else a default placement. It then cascades the window away from other open
 * windows and installs the keep-inside and stay-on-top helpers.
 */
#include "shared/windows/WindowLayout.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

#include "core/IMyRegistry.h"
#include "core/KeepInsideMainWindow.h"
#include "core/WindowFunctions.h"
#include "platform/Exception.h"
#include "shared/windows/StayOnTopInProgram.h"

namespace windows::WindowLayout {

namespace {
const QString kP = QStringLiteral("<P>.");

// Two unnamed windows of one class share one key, and with it one stored layout.
QString keyOf(const QWidget* w) {
    return w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
}
}  // namespace

bool restore(QWidget* window) {
    try {
        IMyRegistryPtr reg = CreateMyRegistry();
        const QString key = keyOf(window);
        // A value of -1 marks a missing entry: without a stored positive width and height nothing
        // is restored, and the caller's fallback runs.
        const int width = reg->ReadInteger(key, kP + QStringLiteral("Width"), -1);
        const int height = reg->ReadInteger(key, kP + QStringLiteral("Height"), -1);
        if (width <= 0 || height <= 0) return false;
        // A missing left or top keeps the window's current position.
        const int left = reg->ReadInteger(key, kP + QStringLiteral("Left"), window->x());
        const int top = reg->ReadInteger(key, kP + QStringLiteral("Top"), window->y());
        // The stored size never goes below the window's minimum; a stored width of 300 with
        // minimumWidth 400 gives 400.
        QRect r(left, top, std::max(width, window->minimumWidth()),
                std::max(height, window->minimumHeight()));
        // A layout stored on a larger screen must not put the window out of reach.
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect avail = s->availableVirtualGeometry();
            // Only a rectangle lying wholly outside the available desktop is moved, to the
            // desktop's top-left corner; a partly visible one stays where it is.
            if (!avail.intersects(r)) r.moveTopLeft(avail.topLeft());
        }
        window->setGeometry(r);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void save(const QWidget* window) {
    try {
        IMyRegistryPtr reg = CreateMyRegistry();
        const QString key = keyOf(window);
        const QRect g = window->geometry();
        reg->WriteInteger(key, kP + QStringLiteral("Left"), g.left());
        reg->WriteInteger(key, kP + QStringLiteral("Top"), g.top());
        reg->WriteInteger(key, kP + QStringLiteral("Width"), g.width());
        reg->WriteInteger(key, kP + QStringLiteral("Height"), g.height());
        // Pixels per inch are stored alongside the geometry, though restore reads only the
        // geometry.
        reg->WriteInteger(key, kP + QStringLiteral("PixelsPerInch"), window->logicalDpiY());
    } catch (const Exception&) {
        // A layout that cannot be stored is not worth an error on closing.
    }
}

// Names passed to this and the other value accessors are used as given, without the kP prefix that
// save and restore add.
int readInt(const QWidget* window, const QString& name, int defaultValue) {
    try {
        return CreateMyRegistry()->ReadInteger(keyOf(window), name, defaultValue);
    } catch (const Exception&) {
        return defaultValue;
    }
}

void writeInt(const QWidget* window, const QString& name, int value) {
    try {
        CreateMyRegistry()->WriteInteger(keyOf(window), name, value);
    } catch (const Exception&) {
    }
}

bool readBool(const QWidget* window, const QString& name, bool defaultValue) {
    try {
        return CreateMyRegistry()->ReadBool(keyOf(window), name, defaultValue);
    } catch (const Exception&) {
        return defaultValue;
    }
}

void writeBool(const QWidget* window, const QString& name, bool value) {
    try {
        CreateMyRegistry()->WriteBool(keyOf(window), name, value);
    } catch (const Exception&) {
    }
}

QString readString(const QWidget* window, const QString& name, const QString& defaultValue) {
    try {
        return CreateMyRegistry()->ReadString(keyOf(window), name, defaultValue);
    } catch (const Exception&) {
        return defaultValue;
    }
}

void writeString(const QWidget* window, const QString& name, const QString& value) {
    try {
        CreateMyRegistry()->WriteString(keyOf(window), name, value);
    } catch (const Exception&) {
    }
}

void remove(const QWidget* window, const QString& name) {
    try {
        CreateMyRegistry()->DeleteValue(keyOf(window), name);
    } catch (const Exception&) {
    }
}

void cascade(QWidget* window, QWidget* mainWindow) {
    if (!window || !mainWindow) return;
    // The offset of each cascade step is the main window's caption height, never less than 16.
    const int step = std::max(16, CaptionHeight(mainWindow));
    QList<QPoint> taken;
    // Only visible top-level direct children of the main window count as taken places, and the
    // window being placed is left out.
    for (QWidget* other : mainWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != window && other->isWindow() && other->isVisible()) taken << other->pos();
    const auto isTaken = [&](const QPoint& p) {
        for (const QPoint& t : taken)
            // Within a step: a window frame the system adds may have shifted the other one a little.
            if (std::abs(t.x() - p.x()) < step && std::abs(t.y() - p.y()) < step) return true;
        return false;
    };
    // A window nobody placed (the main window is not maximized) would be put by the system where the
    // previous one went: it starts where a working window is placed in the main window.
    const QPoint start = window->testAttribute(Qt::WA_Moved)
                             ? window->pos()
                             : mainWindow->mapToGlobal(QPoint(step, 3 * step + step / 2));
    QRect bounds = mainWindow->geometry();
    // The bounds are the main window's rectangle cut down to its screen's available area.
    if (QScreen* s = mainWindow->screen()) bounds = bounds.intersected(s->availableGeometry());
    QPoint p = start;
    // At most 30 tries are made; if every place is taken, the window ends at the last place tried.
    for (int i = 0; i < 30 && isTaken(p); ++i) {
        p += QPoint(step, step);
        // Past the bottom or right edge the steps start again near the first place.
        if (p.y() + window->height() / 3 > bounds.bottom() || p.x() + window->width() / 3 > bounds.right())
            p = start + QPoint(step / 2 * (i % 4 + 1), 0);
    }
    window->move(p);
}

void placeWorkingWindow(QWidget* window, const QString& windowName, QWidget* mainWindow, double fraction) {
    try {
        // Restore runs only when PlaceOnFirstLoad returns false, and the default placement only
        // when restore also returns false.
        if (!PlaceOnFirstLoad(window, windowName, fraction, mainWindow) && !restore(window))
            PlaceInMainWindow(window, fraction, mainWindow);
    } catch (const Exception&) {
        // Settings that cannot be read leave the default size.
    }
    // Cascading runs even after a failed read, using whatever geometry the window then has.
    cascade(window, mainWindow);
    TKeepInsideMainWindow::install(window);
    // install makes a new keeper on every call, owned by the window, so this function should run
    // once per window.
    TStayOnTopInProgram::install(window);
}

}  // namespace windows::WindowLayout
