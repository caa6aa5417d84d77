#include "core/Broker.h"

#include <algorithm>

namespace Broker {

IMediator& GetMediator() {
    // Never destroyed, so listeners that outlive static destruction can still unregister.
    static TMediator* broker = new TMediator;
    return *broker;
}

void TMediator::Register(IListener* listener) {
    if (listener) listeners_.push_back(listener);
}

void TMediator::Unregister(IListener* listener) {
    if (!listener) return;
    std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<IListener*>(nullptr));
    if (depth_ == 0) compact();
}

int TMediator::Count() const {
    return static_cast<int>(
        std::count_if(listeners_.begin(), listeners_.end(), [](auto* l) { return l != nullptr; }));
}

void TMediator::compact() {
    std::erase(listeners_, nullptr);
}

void TMediator::Notify(const ICommandPtr& command) {
    if (!command) return;
    struct Depth {
        TMediator& m;
        explicit Depth(TMediator& mediator) : m(mediator) { ++m.depth_; }
        ~Depth() {
            if (--m.depth_ == 0) m.compact();
        }
    } depth(*this);
    // The command stays alive for the whole delivery even if a handler drops its reference.
    const ICommandPtr keep = command;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i)
        if (IListener* listener = listeners_[i]) listener->Notify(keep);
}

namespace {
template <class Command, class Payload>
ICommandPtr send(uint8_t id, const Payload& payload) {
    auto command = std::make_shared<Command>();
    command->SetCommandId(id);
    command->SetData(payload);
    ICommandPtr sent = command;
    GetMediator().Notify(sent);
    return sent;
}
}  // namespace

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
