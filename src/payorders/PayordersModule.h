#pragma once

namespace shell {
class TActionRegistry;
}

namespace payorders {

// "Платежка" opens the payment orders; "Новая", "Удалить" and "Документ" work on the open window.
void RegisterModule(shell::TActionRegistry& registry);

}  // namespace payorders
