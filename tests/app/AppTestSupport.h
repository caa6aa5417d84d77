/*
 * Provides shared helpers for the app tests: a gtest printer that shows QString values as quoted
 * readable text, and a fake main data module. The fake reads and writes a State struct that the
 * test owns. The test can set connection outcomes before a form is built and count creations,
 * reconnects and schema upgrades afterwards. The factory passes that one State to every module it
 * makes. Each connect attempt reports caption, database status and action enabling to the shell
 * view.
 */
#pragma once

#include <QString>
#include <functional>
#include <ostream>

#include "app/MainDataModule.h"
#include "db/ShellView.h"
#include "platform/AppInfo.h"

// Readable Russian texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A main data module whose connection state the test decides; it reports its connect attempt to the
// shell view the way the database layer does.
class FakeDataModule : public shell::IMainDataModule {
public:
    // Set the flags before the form creates the module and read the counters afterwards.
    // connectOnReconnect decides what connected becomes on every reconnect.
    struct State {
        bool connected = true;
        bool hasNaklad = true;
        int created = 0;
        int reconnects = 0;
        int upgrades = 0;
        bool connectOnReconnect = true;
    };

    // The constructor reports at once, so the view shows the connection outcome as soon as the
    // form has created the module.
    FakeDataModule(db::IShellView& view, State& state) : view_(view), state_(state) {
        ++state_.created;
        report();
    }

    bool IsConnected() const override { return state_.connected; }
    // The path is a fixed fake value, and it is empty whenever the module is not connected.
    QString DbPath() const override { return state_.connected ? QStringLiteral("/data/shop.db") : QString(); }
    void ReConnectDb() override {
        ++state_.reconnects;
        state_.connected = state_.connectOnReconnect;
        report();
    }
    void EditDBStructure() override { ++state_.upgrades; }
    bool HasNaklad() override { return state_.hasNaklad; }

    static shell::DataModuleFactory factory(State& state) {
        // The lambda captures the State by reference, so that State must outlive every module made
        // by this factory.
        return [&state](db::IShellView& view) -> std::unique_ptr<shell::IMainDataModule> {
            return std::make_unique<FakeDataModule>(view, state);
        };
    }

private:
    // Mirrors what a real connect attempt shows. When connected, the caption is the plain title
    // and the status is the path. When not, the caption is a space, the title and the failure
    // text, and the status is the failure text. Actions are enabled only when connected.
    void report() {
        if (state_.connected) {
            view_.setCaption(ApplicationTitle());
            view_.setDatabaseStatus(DbPath());
        } else {
            view_.setCaption(QStringLiteral(" ") + ApplicationTitle() +
                             QStringLiteral("   Не удалось подключить базу данных"));
            view_.setDatabaseStatus(QStringLiteral("Не удалось подключить базу данных"));
        }
        view_.setActionsEnabled(state_.connected);
    }

    db::IShellView& view_;
    // The fake holds a reference to the State and does not own it.
    State& state_;
};
