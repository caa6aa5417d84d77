#pragma once

#include <QString>

#include "shared/shell/IMainDataModule.h"

class QAction;
class QWidget;

namespace shell {

// The main window as the modules' wiring sees it: the place that owns the working windows, the action
// list and the main data module. Working windows are kept by a key (the name of the action that opens
// them); each exists at most once and its reference clears itself when the window is freed.
class IShell {
public:
    virtual ~IShell() = default;

    virtual QWidget* mainWindow() = 0;
    virtual QAction* action(const QString& name) const = 0;
    // Whether the main data module exists and its connection is open.
    virtual bool isConnected() const = 0;
    // The main data module, or null before the first start-up tick.
    virtual IMainDataModule* dataModule() const = 0;
    // Working windows get their data from the database layer's main data module (its connection and
    // shared datasets), handed to their constructor; null before the start-up tick.
    db::TDataMod* dataMod() const { return dataModule() ? dataModule()->dataMod() : nullptr; }

    // The open working window kept under the key, or null.
    virtual QWidget* workingWindow(const QString& key) const = 0;
    template <class T>
    T* workingWindowAs(const QString& key) const {
        return qobject_cast<T*>(workingWindow(key));
    }
    // The common way of an action that opens a working window: nothing without a database (unless the
    // window does not need one); create it when absent; show it; bring it back from minimized.
    virtual void openWorkingWindow(const QString& key) = 0;
};

}  // namespace shell
