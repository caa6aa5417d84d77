#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace shell {

class IShell;

// How the business modules plug their working windows and commands into the main window's actions
// without the main window knowing them: each module registers, by action name, either a working window
// (a factory; the main window then keeps the one instance, applies the database test and shows it) or a
// plain handler. The main window looks the registry up when it builds its actions; an action nobody
// registered does nothing.
class TActionRegistry {
public:
    using WindowFactory = std::function<QWidget*(IShell&)>;
    using Handler = std::function<void(IShell&)>;

    struct WorkingWindow {
        WindowFactory create;
        // The non-cash window and the stock-sum history open without a database test.
        bool needsConnection = true;
        // Runs before a new instance is created (the catalogue resets its order-planning mode there).
        Handler beforeCreate;
    };

    // Registers the working window opened by the action; the action's key is its name.
    void addWorkingWindow(const QString& action, WindowFactory create, bool needsConnection = true,
                          Handler beforeCreate = {});
    // Registers the work of an action that does not open a window by itself.
    void addHandler(const QString& action, Handler handler);

    // Registers work that needs the main data module: run by the main window once the module exists
    // (the first start-up tick), in registration order (the waybills install their window's factory).
    void addDataModuleHandler(Handler handler);
    const std::vector<Handler>& dataModuleHandlers() const { return dataModuleHandlers_; }

    const WorkingWindow* workingWindow(const QString& action) const;
    Handler handler(const QString& action) const;
    QStringList registeredActions() const;
    bool isEmpty() const { return windows_.isEmpty() && handlers_.isEmpty() && dataModuleHandlers_.empty(); }

    // The registry the modules fill at start (app::WireModules) and the main window reads by default.
    static TActionRegistry& instance();

private:
    QHash<QString, WorkingWindow> windows_;
    QHash<QString, Handler> handlers_;
    std::vector<Handler> dataModuleHandlers_;
};

}  // namespace shell
