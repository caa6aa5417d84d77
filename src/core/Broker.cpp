/*
 * Implements the process-wide broker. TMediator keeps its listeners in a TReentrantList and hands
 * each command to each listener in turn. The Send functions build a command of the matching class,
 * set its number and payload, pass it through GetMediator, and return it so the caller can read
 * how the listeners took it.
 */
#include "core/Broker.h"

namespace Broker {

IMediator& GetMediator() {
    // Never destroyed, so listeners that outlive static destruction can still unregister.
    static TMediator* broker = new TMediator;
    return *broker;
}

void TMediator::Register(IListener* listener) {
    // A null listener is ignored.
    if (listener) listeners_.add(listener);
}

void TMediator::Unregister(IListener* listener) {
    listeners_.remove(listener);
}

int TMediator::Count() const {
    return listeners_.count();
}

void TMediator::Notify(const ICommandPtr& command) {
    // A null command is not delivered.
    if (!command) return;
    // The command stays alive for the whole delivery even if a handler drops its reference.
    const ICommandPtr keep = command;
    listeners_.forEach([&keep](IListener* listener) { listener->Notify(keep); });
}

namespace {
// Shared by the typed Send functions; Command must accept Payload in SetData.
template <class Command, class Payload>
ICommandPtr send(uint8_t id, const Payload& payload) {
    auto command = std::make_shared<Command>();
    command->SetCommandId(id);
    command->SetData(payload);
    // The same pointer is both delivered and returned, so the caller sees what the listeners set
    // on it.
    ICommandPtr sent = command;
    GetMediator().Notify(sent);
    return sent;
}
}  // namespace

// A command without payload is a plain TCustomCommand.
ICommandPtr SendCommand(uint8_t id) {
    ICommandPtr command = std::make_shared<TCustomCommand>();
    command->SetCommandId(id);
    GetMediator().Notify(command);
    return command;
}

ICommandPtr SendInts(uint8_t id, const QList<int>& ints) {
    return send<TCommandIntArr>(id, ints);
}
ICommandPtr SendVariants(uint8_t id, const QVariantList& values) {
    return send<TCommandVarArr>(id, values);
}
ICommandPtr SendSQL(uint8_t id, const QString& sql) {
    return send<TCommandSQL>(id, sql);
}
ICommandPtr SendBool(uint8_t id, bool value) {
    return send<TCommandBool>(id, value);
}

}  // namespace Broker
