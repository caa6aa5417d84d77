/*
 * Stores, by action name, either a working-window factory or a plain handler, plus an ordered list
 * of data-module handlers. The object returned by instance() is the single shared registry.
 */
#include "shared/shell/ActionRegistry.h"

namespace shell {

void TActionRegistry::addWorkingWindow(const QString& action, WindowFactory create, bool needsConnection,
                                       Handler beforeCreate) {
    // An action name maps to one kind only: registering a window drops a handler of the same name,
    // and addHandler does the reverse. Repeating a name replaces the earlier entry.
    handlers_.remove(action);
    windows_.insert(action, WorkingWindow{std::move(create), needsConnection, std::move(beforeCreate)});
}

void TActionRegistry::addHandler(const QString& action, Handler handler) {
    windows_.remove(action);
    handlers_.insert(action, std::move(handler));
}

void TActionRegistry::addDataModuleHandler(Handler handler) {
    dataModuleHandlers_.push_back(std::move(handler));
}

const TActionRegistry::WorkingWindow* TActionRegistry::workingWindow(const QString& action) const {
    auto it = windows_.constFind(action);
    // The pointer points into the hash and stays valid only until a later registration changes
    // windows_.
    return it == windows_.cend() ? nullptr : &it.value();
}

TActionRegistry::Handler TActionRegistry::handler(const QString& action) const {
    // An unknown action gives an empty Handler, which must be tested before it is called.
    return handlers_.value(action);
}

QStringList TActionRegistry::registeredActions() const {
    // Merges names from both hashes and sorts them; since each name lives in only one hash, none
    // appears twice.
    QStringList names = windows_.keys() + handlers_.keys();
    names.sort();
    return names;
}

TActionRegistry& TActionRegistry::instance() {
    static TActionRegistry registry;
    return registry;
}

}  // namespace shell
