#include "cli/DemoWaybills.h"

namespace cli {

namespace {
DemoWaybills::Filler& current() {
    static DemoWaybills::Filler filler;
    return filler;
}
}  // namespace

void DemoWaybills::install(Filler filler) {
    current() = std::move(filler);
}

bool DemoWaybills::available() {
    return bool(current());
}

int DemoWaybills::fill(sql::Connection& c, int count, QRandomGenerator& random) {
    if (!current()) throw Exception(unavailableMessage());
    return current()(c, count, random);
}

}  // namespace cli
