#pragma once

namespace shell {
class TActionRegistry;
}

namespace counterparties {

// Registers the requisites window and the actions that act on it while it is open.
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace counterparties
