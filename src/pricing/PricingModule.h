#pragma once

namespace shell {
class TActionRegistry;
}

namespace pricing {

// Registers the price changes, the order planning, the price tags and the price list with the main
// window's actions; they work on the open catalogue (and the open waybill for its tags).
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace pricing
