#pragma once

#include <QString>

class QWidget;

namespace windows {

// Keeps a window's position and size between runs in the settings store, under the window's object
// name: "<P>.Left", "<P>.Top", "<P>.Width", "<P>.Height", "<P>.PixelsPerInch".
namespace WindowLayout {

// Returns false when nothing was stored (first opening).
bool restore(QWidget* window);
void save(const QWidget* window);
// Extra integers kept with the window (column widths, the tree's width, ...).
int readInt(const QWidget* window, const QString& name, int defaultValue);
void writeInt(const QWidget* window, const QString& name, int value);
bool readBool(const QWidget* window, const QString& name, bool defaultValue);
void writeBool(const QWidget* window, const QString& name, bool value);

QString readString(const QWidget* window, const QString& name, const QString& defaultValue = {});
void writeString(const QWidget* window, const QString& name, const QString& value);
// Forgets one extra value.
void remove(const QWidget* window, const QString& name);

// Moves a window that would open exactly over another open window of the main window down and to the
// right by a caption's height, step by step until its spot is free, so windows opened one after
// another lie cascaded and each caption stays in reach.
void cascade(QWidget* window, QWidget* mainWindow);

// Places a working window as the program's working windows are placed: the first opening takes the
// fraction (0.9 unless given) of the main window's client area (IsFirstLoad under the window's
// name), later ones the stored layout, and a layout that was never stored (the program ended
// without closing the window) is placed as at the first opening; settings that cannot be read
// leave the window's size; a spot another open window holds is cascaded. Then the window is kept inside the
// main window while moved and above the program's other windows.
void placeWorkingWindow(QWidget* window, const QString& windowName, QWidget* mainWindow,
                        double fraction = 0.9);

}  // namespace WindowLayout
}  // namespace windows
