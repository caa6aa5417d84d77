#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "app/ActManObsrvr.h"
#include "app/MainDataModule.h"
#include "db/ShellView.h"
#include "shared/shell/IShell.h"

class QMenu;
class QTimer;
class QToolBar;

namespace shell {
class TActionRegistry;
}

namespace app {

// The module-facing pieces of the shell, which live in the shared layer.
using shell::DataModuleFactory;
using shell::IMainDataModule;
using shell::IShell;
using shell::TActionRegistry;

class TActionManager;
class TCurrncyMenu;
class TApplicationEvents;
class TMainStatusBar;
class TMainBackground;
class TMainFormCommandListener;

// The main window: menu bar, toolbar and status bar, the owner of the working windows and of the main
// data module. It appears maximized at once with every action except help and service disabled; the
// database is opened by the first tick of the start timer, from the message loop.
class TMainForm : public QMainWindow, public db::IShellView, public IShell {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 10001;
    static constexpr int kStartDelayMs = 100;

    struct Options {
        // Creates the main data module (the database connection) at the first timer tick.
        DataModuleFactory dataModuleFactory = DefaultDataModuleFactory();
        // Where the modules registered their working windows and commands.
        TActionRegistry* registry = nullptr;
    };

    explicit TMainForm(QWidget* parent = nullptr);
    explicit TMainForm(Options options, QWidget* parent = nullptr);
    ~TMainForm() override;

    TActionManager& MainActionMan() const { return *actions_; }
    TMainStatusBar* MainStatusBar() const { return statusBar_; }
    TApplicationEvents* MainAppEvents() const { return appEvents_; }
    QMenu* menu(const QString& objectName) const;
    QToolBar* MainToolbar() const { return toolbar_; }
    // The one-shot start timer until its first tick; null afterwards.
    QTimer* StartTimer() const { return startTimer_; }
    QString PanelText(int panel) const;

    // Enables or disables every action except those of the categories "Помощь" and "Сервис";
    // "Накладная" additionally needs a waybill to exist.
    void SetActionsEnabled(bool value);
    // Brings a just shown working window back from minimized.
    void ShowRestored(QWidget* window);
    // Creates the main data module (which connects to the database) and the recent-action memory;
    // nothing when the module already exists.
    void OpenDataModule();
    void StartTimerTick();
    // Appends the currency sub-menu to "Настройки" (once).
    void CreateCurrencyMenu();

    // db::IShellView
    void setActionsEnabled(bool value) override { SetActionsEnabled(value); }
    void setCaption(const QString& caption) override;
    void setDatabaseStatus(const QString& text) override;
    void setHint(const QString& text) override;
    void beginProgress(const QString& label, int maximum) override;
    void stepProgress() override;
    void endProgress() override;
    void closeChildForms() override;

    // IShell
    QWidget* mainWindow() override { return this; }
    QAction* action(const QString& name) const override;
    bool isConnected() const override;
    IMainDataModule* dataModule() const override { return dataModule_.get(); }
    // The recent-action memory, created with the data module.
    IActManagerObserver* ActionObserver() const { return actionObserver_.get(); }
    QWidget* workingWindow(const QString& key) const override;
    void openWorkingWindow(const QString& key) override;

public slots:
    void MainAppEventsHint(const QString& hint);

protected:
    // The text panel 0 shows for a hint; a failure here leaves the panel empty.
    virtual QString hintText(const QString& hint) const { return hint; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildMenus();
    void buildToolbar();
    void installHandlers();
    void showHelpForActiveWindow();
    void undoInFocusedEditor();

    Options options_;
    TActionManager* actions_;
    TMainStatusBar* statusBar_;
    TMainBackground* background_;
    TApplicationEvents* appEvents_;
    QToolBar* toolbar_ = nullptr;
    QTimer* startTimer_ = nullptr;
    TCurrncyMenu* currencyMenu_ = nullptr;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QPointer<QWidget>> workingWindows_;
    std::unique_ptr<IMainDataModule> dataModule_;
    std::unique_ptr<TMainFormCommandListener> commandListener_;
    IActManagerObserverPtr actionObserver_;
};

}  // namespace app
