#pragma once

namespace shell {
class TActionRegistry;
}

namespace waybills {

// Registers the waybill window and the main-window actions that create, delete, fill and price
// waybills.
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace waybills
