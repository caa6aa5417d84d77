#pragma once

namespace shell {
class TActionRegistry;
}

namespace noncash {

// Registers the non-cash window ("Безнал", action BeznalOpen).
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace noncash
