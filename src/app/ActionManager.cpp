/*
 * Builds one QAction per entry of the action table, owned by this manager, and keeps them both in
 * table order and by name. Every triggered signal goes through run, which looks up the action's
 * handler in a hash only when it fires, so handlers can be set, read or replaced at any time after
 * construction. execute follows the same path for other callers, but first checks the enabled
 * state and whether a handler exists. Category and help context are stored as dynamic properties
 * on the action, so the static readers need only the QAction.
 */
#include "app/ActionManager.h"

#include <QAction>

#include "platform/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"

namespace app {

namespace {
// Property names shared by the constructor's setProperty and the static readers; both sides must
// use the same key.
const char* const kCategory = "category";
const char* const kHelpContext = "helpContext";
}  // namespace

TActionManager::TActionManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainActionMan"));
    for (const TActionDef& def : MainActionTable()) {
        auto* a = new QAction(def.caption, this);
        a->setObjectName(def.name);
        // With no short hint, the tooltip falls back to the caption without its '&' mnemonic
        // marker: an empty hint on a caption "&Отменить" would give "Отменить".
        a->setToolTip(ShortHint(def.hint).isEmpty() ? QString(def.caption).remove(QLatin1Char('&'))
                                                    : ShortHint(def.hint));
        // A hint without a bar yields the same text here as in the tooltip; an empty hint leaves
        // the status tip empty.
        a->setStatusTip(LongHint(def.hint));
        a->setProperty(kCategory, def.category);
        a->setProperty(kHelpContext, def.helpContext);
        a->setShortcut(def.shortcut);
        a->setVisible(def.visible);
        // The lambda captures the action and looks up the handler at trigger time, so a handler
        // set after construction still takes effect.
        connect(a, &QAction::triggered, this, [this, a] { run(a); });
        actions_.append(a);
        // If two definitions shared a name, the later one would win here while both stay in
        // actions_.
        byName_.insert(def.name, a);
    }
}

QAction* TActionManager::action(const QString& name) const {
    return byName_.value(name, nullptr);
}

// Null gives an empty string, and so does an action without the property, because an invalid
// QVariant converts to an empty string.
QString TActionManager::category(const QAction* action) {
    return action ? action->property(kCategory).toString() : QString();
}

// Null, or an action with no help context, gives 0.
int TActionManager::helpContext(const QAction* action) {
    return action ? action->property(kHelpContext).toInt() : 0;
}

// An empty Handler when none is registered.
TActionManager::Handler TActionManager::onExecute(const QAction* action) const {
    return handlers_.value(action);
}

void TActionManager::setOnExecute(QAction* action, Handler handler) {
    if (!action) return;
    // An empty handler removes the entry, so execute then returns false for this action.
    if (handler)
        handlers_.insert(action, std::move(handler));
    else
        handlers_.remove(action);
}

void TActionManager::setOnExecute(const QString& name, Handler handler) {
    setOnExecute(action(name), std::move(handler));
}

bool TActionManager::execute(QAction* action) {
    if (!action || !action->isEnabled() || !handlers_.contains(action)) return false;
    run(action);
    return true;
}

void TActionManager::run(QAction* action) {
    // Copy: a handler may replace itself while it runs.
    const Handler handler = handlers_.value(action);
    if (!handler) return;
    ui::guarded(handler);
}

}  // namespace app
