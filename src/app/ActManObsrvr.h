#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/ActionManager.h"
#include "core/IMyQueue.h"

class QAction;

namespace app {

// The recent-action memory: remembers which of the watched actions ran last and runs it again at the
// next start.
class IActManagerObserver {
public:
    virtual ~IActManagerObserver() = default;
    // Wraps the execute handler of every watched action of the list.
    virtual void HookActions() = 0;
    // Stores the queued actions as "Actions"\"LastActions" ("Act1" = action name, ...).
    virtual void SaveLastActions() = 0;
    // Runs every stored action again.
    virtual void RestoreLastActions() = 0;
    virtual void SetActionList(TActionManager* list) = 0;
    virtual void AddActionName(const QString& name) = 0;
};

using IActManagerObserverPtr = std::shared_ptr<IActManagerObserver>;

class TActManObsrvr : public IActManagerObserver {
public:
    TActManObsrvr();

    void HookActions() override;
    void SaveLastActions() override;
    void RestoreLastActions() override;
    void SetActionList(TActionManager* list) override;
    void AddActionName(const QString& name) override;

    const IMyQueuePtr& queue() const { return queue_; }

private:
    struct THookRecord {
        QPointer<QAction> action;
        TActionManager::Handler previous;
    };

    IMyQueuePtr queue_;
    std::vector<THookRecord> hooks_;
    QStringList names_;
    QPointer<TActionManager> list_;
};

IActManagerObserverPtr CreateActManObsrvr();

}  // namespace app
