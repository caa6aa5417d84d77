/*
 * Records, in order, which of the named actions run and replays them later. HookActions wraps the
 * execute handler of each action whose object name was added, so that running it also puts the
 * action's address into queue_. SaveLastActions drains the queue, turns each address back into an
 * object name through hooks_, and writes the names to the registry. RestoreLastActions reads those
 * names back and executes matching actions. SetActionList and AddActionName have to come first, or
 * HookActions wraps nothing.
 */
#include "app/ActManObsrvr.h"

#include <QAction>

#include "core/IMyDictionary.h"
#include "core/IMyRegistry.h"

namespace app {

namespace {
const QString kKey = QStringLiteral("Actions");
const QString kSubKey = QStringLiteral("LastActions");
const QString kValuePrefix = QStringLiteral("Act");

// The queue holds integer-sized values: the actions' addresses.
qint64 toValue(QAction* action) {
    return static_cast<qint64>(reinterpret_cast<quintptr>(action));
}
}  // namespace

TActManObsrvr::TActManObsrvr() : queue_(CreateMyQueue(1)) {}

void TActManObsrvr::SetActionList(TActionManager* list) {
    list_ = list;
}

void TActManObsrvr::AddActionName(const QString& name) {
    names_.append(name);
}

void TActManObsrvr::HookActions() {
    if (!list_) return;
    for (QAction* action : list_->actions()) {
        if (!names_.contains(action->objectName())) continue;
        TActionManager::Handler previous = list_->onExecute(action);
        hooks_.push_back({action, previous});
        // Holds the queue itself, so the handler stays valid whichever of the two is freed first.
        list_->setOnExecute(action, [previous, queue = queue_, value = toValue(action)] {
            // The old handler runs before the enqueue, so the action keeps its own behaviour and
            // is only recorded after it.
            if (previous) previous();
            queue->Enqueue(value);
        });
    }
}

void TActManObsrvr::SaveLastActions() {
    IMyDictionaryPtr dict = CreateMyDictionary();
    int number = 0;
    // Saving empties the queue, so a second save with no runs in between writes an empty
    // dictionary.
    while (queue_->GetCount() > 0) {
        const qint64 value = queue_->Dequeue();
        for (const THookRecord& hook : hooks_) {
            // A destroyed action leaves a null QPointer, so its queued value is dropped; number
            // only grows on a match, keeping keys gapless (Act1, Act2, ...).
            if (hook.action && toValue(hook.action) == value) {
                dict->Add(kValuePrefix + QString::number(++number), hook.action->objectName());
                break;
            }
        }
    }
    CreateMyRegistry()->WriteDict(kKey, kSubKey, dict);
}

void TActManObsrvr::RestoreLastActions() {
    if (!list_) return;
    const IMyDictionaryPtr dict = CreateMyRegistry()->ReadDict(kKey, kSubKey);
    for (int i = 0; i < dict->Count(); ++i) {
        const QString name = dict->GetItem(i).Value;
        for (QAction* action : list_->actions()) {
            // Every action with the stored name that has a handler runs, once per stored entry, in
            // stored order.
            if (action->objectName() == name && list_->onExecute(action)) list_->execute(action);
        }
    }
}

IActManagerObserverPtr CreateActManObsrvr() {
    return std::make_shared<TActManObsrvr>();
}

}  // namespace app
