#include "core/DMListnr.h"

#include "core/BrokerCommands.h"
#include "core/IWaybillHost.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

void TDMListnr::SetComponent(QObject* component) {
    if (!component) {
        component_ = nullptr;
        host_ = nullptr;
        return;
    }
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
    host_->EnsureWaybillWindow();
    data::Dataset* headers = host_->WaybillHeaders();
    bool found = false;
    if (headers && headers->isActive() && !numbers.isEmpty()) {
        headers->disableControls();
        try {
            found = headers->locate(QStringLiteral("idnakl"), numbers.first());
        } catch (...) {
            headers->enableControls();
            throw;
        }
        headers->enableControls();
    }
    if (found)
        host_->ShowWaybillWindow();
    else
        ui::Dialogs::instance().messageBox(QStringLiteral("Накладная не найдена"),
                                           QStringLiteral("Информация"), ui::Icon::Warning, ui::Ok, ui::Ok);
}
