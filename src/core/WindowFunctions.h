#pragma once

#include <QChar>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The main window (class TMainForm): the window's own top-level parent when that is the main
// window, else the first top-level widget of that class; null when there is none.
QWidget* FindMainWindow(const QWidget* near = nullptr);

// Closes every open window whose class is not TMainForm (reconnect, schema upgrade).
void CloseChildForms();

// Whether the Ctrl key is held at the moment of the call.
bool IsCtrlDown();

// The height of a window caption bar: the unit of the working windows' placement.
int CaptionHeight(const QWidget* window);

// On a maximised main window, sizes the window to a fraction of the main window's client area
// (within its minimum and maximum size, on screens larger than 800×600) and puts it at the client
// point (c, 3c + c/2), c being the caption height. Nothing when the main window is not maximised.
void PlaceInMainWindow(QWidget* window, double fraction, QWidget* mainWindow = nullptr);

// The first-load convention of the working windows: when the settings say IsFirstLoad (default true)
// under the key windowName, places the window with PlaceInMainWindow and writes IsFirstLoad = false;
// later creations keep the window's saved geometry. Returns whether it was the first load.
bool PlaceOnFirstLoad(QWidget* window, const QString& windowName, double fraction,
                      QWidget* mainWindow = nullptr);

// The size PlaceInMainWindow gives a window: its current size on screens up to 800×600, else the
// fraction of the main client width and of the client height less three captions, rounded, within
// the minimum and (when set) maximum size.
QSize PlacementSize(QSize current, QSize mainClient, QSize screen, int caption, double fraction,
                    QSize minimum, QSize maximum);

// The rectangle (screen coordinates) of a window being moved, shifted so that it stays inside the
// client area of the maximised main window below 4c; unchanged when the main window is not maximised.
QRect KeepInsideMainWindow(const QRect& moving, QWidget* mainWindow = nullptr);

// What the grid gives FilterGridDecimalKey: the state of its dataset, field and in-place editor.
struct TGridKeyContext {
    bool datasetEditing = false;  // the grid's dataset is in edit state
    bool floatField = false;      // the selected field is a floating-point field
    bool editorOpen = false;      // the in-place editor is open
    QString editorText;           // its text
};

// FilterDecimalKey with the editor's text when the dataset is being edited, the field is a
// floating-point field and the editor is open; the key unchanged otherwise.
QChar FilterGridDecimalKey(const TGridKeyContext& grid, QChar key);
