#pragma once

namespace shell {
class TActionRegistry;
}

namespace movements {

// Registers the goods movements panel of the catalogue and the stock-sum history window
// ("actSumRest").
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace movements
