/*
 * A broker listener bound to one catalogue window. SetForm accepts a TGoodsForm or null and throws
 * for any other object. HandleCommand turns the two stocktaking commands into PrintStocktakingList
 * calls, for all goods or the selected ones, and ignores everything else, or all commands while it
 * is unbound.
 */
#include "goods/GoodsGUIListnr.h"

#include "core/BrokerCommands.h"
#include "goods/GoodsForm.h"

namespace goods {

void TGoodsGUIListnr::SetForm(QObject* form) {
    auto* f = qobject_cast<TGoodsForm*>(form);
    if (form && !f)
        throw Exception(QStringLiteral("Недопустимое приведение типа: ожидается окно TGoodsForm"));
    form_ = f;
}

void TGoodsGUIListnr::HandleCommand(const Broker::ICommandPtr& command) {
    if (!form_) return;
    switch (command->GetCommandId()) {
        case Broker::cmdPereuchetAll:
            RunCommand(command, [&] { form_->PrintStocktakingList(false); });
            break;
        case Broker::cmdPereuchetSelected:
            RunCommand(command, [&] { form_->PrintStocktakingList(true); });
            break;
        default:
            break;
    }
}

}  // namespace goods
