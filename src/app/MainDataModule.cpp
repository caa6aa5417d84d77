#include "app/MainDataModule.h"

#include "db/DataMod.h"
#include "db/ShellView.h"

namespace app {

namespace {

// The main window's view of the database layer's main data module.
class TDataModHolder : public shell::IMainDataModule {
public:
    explicit TDataModHolder(db::IShellView& view) : module_(view) {}

    bool IsConnected() const override { return module_.IsConnected(); }
    QString DbPath() const override { return module_.DbPath(); }
    void ReConnectDb() override { module_.ReConnectDb(); }
    // The menu command reports its outcome (not silent).
    void EditDBStructure() override { module_.EditDBStructure(false); }
    bool HasNaklad() override { return module_.HasNaklad(); }
    db::TDataMod* dataMod() override { return &module_; }

private:
    db::TDataMod module_;
};

}  // namespace

shell::DataModuleFactory DefaultDataModuleFactory() {
    return [](db::IShellView& view) -> std::unique_ptr<shell::IMainDataModule> {
        return std::make_unique<TDataModHolder>(view);
    };
}

}  // namespace app
