#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class IShellView;
class TDataMod;
}  // namespace db

namespace shell {

// What the main window needs of the main data module: whether the database is open, the reconnect
// and the schema upgrade of the service menu, and whether a waybill exists. Created once, by the first
// tick of the start timer; its creation connects to the database and reports the outcome through the
// shell view (actions, caption, status bar).
class IMainDataModule {
public:
    virtual ~IMainDataModule() = default;

    virtual bool IsConnected() const = 0;
    // The file in use; empty when not connected.
    virtual QString DbPath() const = 0;
    // Asks for another database file and connects to it ("Подключить БД").
    virtual void ReConnectDb() = 0;
    // Upgrades the schema of the open file and reports the outcome ("Изменить структуру БД").
    virtual void EditDBStructure() = 0;
    // Reopens the waybill list and tells whether it holds a waybill.
    virtual bool HasNaklad() = 0;
    // The database layer's module itself (its connection and shared datasets), when there is one.
    virtual db::TDataMod* dataMod() { return nullptr; }
};

using DataModuleFactory = std::function<std::unique_ptr<IMainDataModule>(db::IShellView& view)>;

}  // namespace shell
