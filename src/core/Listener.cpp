/*
 * Implements the broker listeners' payload readers and their unregistration on destruction. Each
 * reader casts the command to one payload interface and returns an empty value when the command
 * carries another kind.
 */
#include "core/Listener.h"

#include "core/Broker.h"

namespace Broker {

TCustomListener::~TCustomListener() {
    GetMediator().Unregister(this);
}

QList<int> TCustomListener::IntsOf(const ICommandPtr& command) {
    QList<int> data;
    if (auto* c = dynamic_cast<ICommandIntArr*>(command.get())) c->GetData(data);
    return data;
}

QVariantList TCustomListener::VariantsOf(const ICommandPtr& command) {
    QVariantList data;
    if (auto* c = dynamic_cast<ICommandVarArr*>(command.get())) c->GetData(data);
    return data;
}

QString TCustomListener::TextOf(const ICommandPtr& command) {
    QString data;
    if (auto* c = dynamic_cast<ICommandSQL*>(command.get())) c->GetData(data);
    return data;
}

bool TCustomListener::BoolOf(const ICommandPtr& command) {
    // A command without a boolean payload reads as false.
    bool data = false;
    if (auto* c = dynamic_cast<ICommandBool*>(command.get())) c->GetData(data);
    return data;
}

}  // namespace Broker
