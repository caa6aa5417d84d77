#pragma once

#include "shared/shell/IMainDataModule.h"

namespace app {

// The program's data module: db::TDataMod, which connects while it is created.
shell::DataModuleFactory DefaultDataModuleFactory();

}  // namespace app
