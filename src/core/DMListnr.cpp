/*
 * Connects the waybill-show broker command to the waybill host behind a component. SetComponent
 * must first receive an object implementing IWaybillHost; until then, or after it is given null,
 * ShowNaklad does nothing.
 */
#include "core/DMListnr.h"

#include "core/BrokerCommands.h"
#include "core/IWaybillHost.h"
#include "core/ShowWaybill.h"
#include "platform/ui/Dialogs.h"

void TDMListnr::SetComponent(QObject* component) {
    if (!component) {
        component_ = nullptr;
        host_ = nullptr;
        return;
    }
    // The cast is checked before any field changes, so a wrong object raises and leaves the
    // previous component in place.
    auto* host = dynamic_cast<IWaybillHost*>(component);
    if (!host) throw EInvalidCast(QStringLiteral("Недопустимое приведение типа"));
    component_ = component;
    host_ = host;
}

void TDMListnr::HandleCommand(const Broker::ICommandPtr& command) {
    if (command->GetCommandId() != Broker::cmdShowNaklad) return;
    RunWithInts(command, IntsOf(command), [this](const QList<int>& numbers) { ShowNaklad(numbers); });
}

void TDMListnr::ShowNaklad(const QList<int>& numbers) {
    if (!component_ || !host_) return;
    // An empty number list still opens the waybill window before the not-found message is shown.
    if (numbers.isEmpty()) host_->EnsureWaybillWindow();
    if (numbers.isEmpty() || !ShowWaybill(*host_, numbers.first()))
        ui::Dialogs::instance().messageBox(QStringLiteral("Накладная не найдена"),
                                           QStringLiteral("Информация"), ui::Icon::Warning, ui::Ok, ui::Ok);
}
