/*
 * Answers mediator commands sent to the catalogue window by handing them to TGoodsForm. It
 * supplies the selected article IDs as text and the selected section IDs, opens the goods movement
 * panel and prints the goods list.
 */
#include "goods/GoodsFormCommandListener.h"

#include "goods/GoodsForm.h"

namespace goods {

TGoodsFormCommandListener::TGoodsFormCommandListener(TGoodsForm* form) : TCommandListener(form) {}

void TGoodsFormCommandListener::Execute(Mediator::TCustomCommand& command) {
    auto* form = WindowAs<TGoodsForm>();
    // Without a catalogue window, every command goes unanswered.
    if (!form) return;
    Serve<Mediator::TGetSelectedIdgoodsCommand>(
        command, [&](Mediator::TGetSelectedIdgoodsCommand& c) { c.Result = form->SelectedIdList(); });
    Serve<Mediator::TGetSelectedSectionsCommand>(
        command, [&](Mediator::TGetSelectedSectionsCommand& c) { c.Result = form->SelectedSectionIds(); });
    Serve<Mediator::TCreateGoodsMovemntFrameCommand>(
        command, [&](Mediator::TCreateGoodsMovemntFrameCommand&) { form->ShowGoodsMovements(); });
    // The goods list keeps the command's state as it was; a failure reaches the sender.
    if (dynamic_cast<Mediator::TOpenGoodsRep*>(&command)) form->PrintGoodsList();
}

}  // namespace goods
