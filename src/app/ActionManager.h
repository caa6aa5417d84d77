#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

#include "app/ActionTable.h"

class QAction;

namespace app {

// The main window's action list ("MainActionMan"): every action of the program, created from the
// action table, each with its objectName, caption, tooltip (short hint), status-bar text (long hint),
// category, key and help context. An action's work is its execute handler, which can be read and
// replaced (the recent-action memory wraps the handlers of the actions it watches). An action without a
// handler does nothing.
class TActionManager : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    explicit TActionManager(QObject* parent = nullptr);

    const QList<QAction*>& actions() const { return actions_; }
    // The action of that name, or null.
    QAction* action(const QString& name) const;

    static QString category(const QAction* action);
    static int helpContext(const QAction* action);

    Handler onExecute(const QAction* action) const;
    void setOnExecute(QAction* action, Handler handler);
    void setOnExecute(const QString& name, Handler handler);

    // Runs the action as a click would: nothing when it is disabled or has no handler. Returns whether
    // the handler ran. A failure of the handler is shown to the user and does not propagate.
    bool execute(QAction* action);

private:
    void run(QAction* action);

    QList<QAction*> actions_;
    QHash<QString, QAction*> byName_;
    QHash<const QAction*, Handler> handlers_;
};

}  // namespace app
