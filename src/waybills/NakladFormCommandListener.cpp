/*
 * Forwards commands from other windows to the waybill window. Each Serve pairs one command type
 * with the window method that handles it. All three are skipped when WindowAs finds no TNakladForm
 * behind the listener.
 */
#include "waybills/NakladFormCommandListener.h"

#include "waybills/NakladForm.h"

namespace waybills {

TNakladFormCommandListener::TNakladFormCommandListener(TNakladForm* form) : TCommandListener(form) {}

void TNakladFormCommandListener::Execute(Mediator::TCustomCommand& command) {
    // With no waybill window there is nothing to serve, so every command is left untouched.
    auto* form = WindowAs<TNakladForm>();
    if (!form) return;
    Serve<Mediator::TFindNakladFormCommand>(
        command, [form](Mediator::TFindNakladFormCommand& c) { form->FindNaklad(c.Idnakl); });
    Serve<Mediator::TSelectIdoperCmd>(
        command, [form](Mediator::TSelectIdoperCmd& c) { form->SelectIdoper(c.Idoper); });
    Serve<Mediator::TRefreshLookupsByGoodsTableCommand>(
        command,
        [form](Mediator::TRefreshLookupsByGoodsTableCommand&) { form->RefreshLookupsByGoodsTable(); });
}

}  // namespace waybills
