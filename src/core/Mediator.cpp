#include "core/Mediator.h"

#include <algorithm>

namespace Mediator {

TMediator& TMediator::Instance() {
    // Never destroyed, so listeners that outlive static destruction can still remove themselves.
    static TMediator* mediator = new TMediator;
    return *mediator;
}

void TMediator::Add(TCommandListener* listener) {
    if (!listener)
        throw Exception(QStringLiteral("Только объекты класса TCommandListener могут быть добавлены"));
    listeners_.push_back(listener);
}

void TMediator::Remove(TCommandListener* listener) {
    if (!listener) return;
    std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<TCommandListener*>(nullptr));
    if (depth_ == 0) compact();
}

int TMediator::Count() const {
    return static_cast<int>(
        std::count_if(listeners_.begin(), listeners_.end(), [](auto* l) { return l != nullptr; }));
}

void TMediator::compact() {
    std::erase(listeners_, nullptr);
}

void TMediator::Send(TCustomCommand& command) {
    // The list may change under the handlers: walk it by index, up to its length at the start.
    struct Depth {
        TMediator& m;
        explicit Depth(TMediator& mediator) : m(mediator) { ++m.depth_; }
        ~Depth() {
            if (--m.depth_ == 0) m.compact();
        }
    } depth(*this);
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i)
        if (TCommandListener* listener = listeners_[i]) listener->Execute(command);
}

}  // namespace Mediator
