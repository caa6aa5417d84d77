#include "core/ExecSQLListener.h"

#include "core/Broker.h"
#include "core/DataIntf.h"

TExecSQLListener& TExecSQLListener::Instance() {
    static TExecSQLListener* instance = [] {
        auto* l = new TExecSQLListener;  // lives until the process ends, like the broker
        Broker::GetMediator().Register(l);
        return l;
    }();
    return *instance;
}

namespace {
// Registered when the program loads, as the listener of a unit's initialisation.
const bool registered = (TExecSQLListener::Instance(), true);
}  // namespace

void TExecSQLListener::HandleCommand(const Broker::ICommandPtr& command) {
    if (command->GetCommandId() != Broker::cmdExecSQL) return;
    RunWithText(command, TextOf(command), [](const QString& text) {
        if (sql::ConnectionPtr connection = SharedConnectionIfOpen()) connection->execute(text);
    });
}
