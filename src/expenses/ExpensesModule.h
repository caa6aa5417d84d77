#pragma once

namespace shell {
class TActionRegistry;
}

namespace expenses {

// Registers the expenses window ("Расходы") and the profit window ("Прибыль").
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace expenses
