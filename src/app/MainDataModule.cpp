#include "app/MainDataModule.h"

#include "db/ShellView.h"
#include "platform/AppInfo.h"

namespace app {

namespace {

const QString kNotConnected = QStringLiteral("Не удалось подключить базу данных");

// Stands for the database layer while the program is built without it: every connect attempt fails,
// which the shell shows exactly as a failed connection.
class TNoDatabase : public IMainDataModule {
public:
    explicit TNoDatabase(db::IShellView& view) : view_(view) { reportFailure(); }

    bool IsConnected() const override { return false; }
    QString DbPath() const override { return {}; }
    void ReConnectDb() override { reportFailure(); }
    void EditDBStructure() override {}
    bool HasNaklad() override { return false; }

private:
    void reportFailure() {
        view_.setCaption(QStringLiteral(" ") + ApplicationTitle() + QStringLiteral("   ") + kNotConnected);
        view_.setDatabaseStatus(kNotConnected);
        view_.setActionsEnabled(false);
    }

    db::IShellView& view_;
};

}  // namespace

DataModuleFactory DefaultDataModuleFactory() {
    return [](db::IShellView& view) -> std::unique_ptr<IMainDataModule> {
        return std::make_unique<TNoDatabase>(view);
    };
}

}  // namespace app
