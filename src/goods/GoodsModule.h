#pragma once

namespace shell {
class TActionRegistry;
}

namespace goods {

// Registers the catalogue window and the main-window actions that work on it.
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace goods
