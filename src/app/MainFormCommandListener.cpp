#include "app/MainFormCommandListener.h"

#include <QAction>

#include "app/ActionManager.h"
#include "app/MainForm.h"

namespace app {

TMainFormCommandListener::TMainFormCommandListener(TMainForm* form) : TCommandListener(form) {}

void TMainFormCommandListener::Execute(Mediator::TCustomCommand& command) {
    Serve<Mediator::TCreateNakladFormCommand>(command, [this](Mediator::TCreateNakladFormCommand&) {
        auto* form = WindowAs<TMainForm>();
        if (!form) return;
        QAction* action = form->action(QStringLiteral("ShowLastNaklad"));
        // The handler itself, so that its failure reaches the command instead of a message box here.
        const TActionManager::Handler handler = form->MainActionMan().onExecute(action);
        if (action && action->isEnabled() && handler) handler();
    });
}

}  // namespace app
