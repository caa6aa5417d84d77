/*
 * Builds the main window in its constructor, in this order: actions, status bar, background, menus
 * and toolbar from the menu tables, then the handlers. Each handler ties an action to a built-in
 * command, a registered working window or a registered handler. Everything except help and service
 * starts disabled. A single-shot timer then runs once from the event loop: it creates the data
 * module, applies its connection result to the actions, runs the modules' data-module handlers and
 * restores the recent-action memory. Working windows are created on demand and kept by key as
 * guarded pointers. The destructor deletes them before the data module.
 */
#include "app/MainForm.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/ActionIcons.h"
#include "app/ActionManager.h"
#include "app/ApplicationEvents.h"
#include "app/CurrncyMenu.h"
#include "app/HelpIndex.h"
#include "app/HelpWindow.h"
#include "app/MainBackground.h"
#include "app/MainFormCommandListener.h"
#include "app/MainStatusBar.h"
#include "app/MakerInfo.h"
#include "app/frmAbout.h"
#include "core/Broker.h"
#include "core/Command.h"
#include "core/Mediator.h"
#include "core/RegFunctions.h"
#include "core/WindowFunctions.h"
#include "platform/AppInfo.h"
#include "platform/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guarded.h"
#include "shared/shell/ActionRegistry.h"

namespace app {

// Default Options mean the default data module factory and, with registry left null,
// TActionRegistry::instance().
TMainForm::TMainForm(QWidget* parent) : TMainForm(Options{}, parent) {}

TMainForm::TMainForm(Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ApplicationTitle());
    setWindowIcon(ActionIcon(QStringLiteral("app")));
    setProperty("helpContext", kHelpContext);
    // Maximized; the geometry also fills the screen where no window manager maximizes.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    // Actions come first because buildMenus, buildToolbar, installHandlers and SetActionsEnabled
    // all look actions up here by name.
    actions_ = new TActionManager(this);
    statusBar_ = new TMainStatusBar(this);
    setStatusBar(statusBar_);
    background_ = new TMainBackground(this);
    setCentralWidget(background_);
    appEvents_ = new TApplicationEvents(this);
    connect(appEvents_, &TApplicationEvents::hintChanged, this, &TMainForm::MainAppEventsHint);

    buildMenus();
    buildToolbar();
    // The actions' keys work while the main window is active, whether or not they are on a menu.
    addActions(actions_->actions());
    installHandlers();

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // An application-wide shortcut, so F1 also works inside working windows, which are separate
    // top-level windows.
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, &TMainForm::showHelpForActiveWindow);

    // FormCreate runs last: SetActionsEnabled needs background_ and actions_ to exist.
    FormCreate();
}

TMainForm::~TMainForm() {
    // FormDestroy: the command listener leaves the mediator; the working windows go next, while the
    // data module they use still exists.
    Mediator::TMediator::Instance().Remove(commandListener_.get());
    // The listener is freed only after leaving the mediator, so the mediator never holds a freed
    // listener.
    commandListener_.reset();
    // Windows already closed have deleted themselves and left null guarded pointers, and deleting
    // null does nothing.
    for (const QPointer<QWidget>& window : std::as_const(workingWindows_)) delete window.data();
    workingWindows_.clear();
    dataModule_.reset();
}

void TMainForm::FormCreate() {
    // Disabled until the start timer's tick learns whether the database connected.
    SetActionsEnabled(false);
    commandListener_ = std::make_unique<TMainFormCommandListener>(this);
    Mediator::TMediator::Instance().Add(commandListener_.get());
    // Written at every start for other programs of the company; read by nothing here.
    ui::guarded([] { WriteRegString(QStringLiteral("AppDir"), QStringLiteral("ExeDir"), ProgramFolder()); });
    SetHelpFile(ProgramFolder() + QStringLiteral("Help/index.html"));

    startTimer_ = new QTimer(this);
    startTimer_->setObjectName(QStringLiteral("StartTimer"));
    startTimer_->setSingleShot(true);
    // The constructor returns and the window shows before any database work begins, about 100 ms
    // later.
    startTimer_->setInterval(kStartDelayMs);
    connect(startTimer_, &QTimer::timeout, this, &TMainForm::StartTimerTick);
    startTimer_->start();
}

void TMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("tbxMainMenu"));
    for (const TMenuDef& def : MainMenuTable()) {
        QMenu* menu = bar->addMenu(def.title);
        menu->setObjectName(def.objectName);
        menu->setToolTipsVisible(true);
        for (const QString& item : def.items) {
            // A table name with no matching action is skipped without a menu entry.
            if (item == kSeparator)
                menu->addSeparator();
            else if (QAction* a = actions_->action(item))
                menu->addAction(a);
        }
        // Menus are kept by object name for menu(); CreateCurrencyMenu finds the settings menu
        // this way.
        menus_.insert(def.objectName, menu);
    }
}

void TMainForm::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Панель инструментов"));
    toolbar_->setObjectName(QStringLiteral("tbxMainToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(32, 32));
    // Together with the disabled context menu below, the toolbar cannot be hidden by the user.
    toolbar_->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    for (const QString& item : MainToolbarTable()) {
        if (item == kSeparator) {
            toolbar_->addSeparator();
            continue;
        }
        if (QAction* a = actions_->action(item)) toolbar_->addAction(a);
    }
    for (QAction* a : actions_->actions()) {
        // Icons are set on every action, not only toolbar ones, so menu entries show them too.
        if (HasActionIcon(a->objectName())) a->setIcon(ActionIcon(a->objectName()));
    }
    // Each button as wide as its own caption (never narrower than its icon), so that the whole bar
    // fits a screen 1366 pixels wide; equal widths took the widest caption for all thirteen.
    for (QAction* a : toolbar_->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(a))) {
            button->ensurePolished();
            // The icon size 32 gives a minimum of 48. A caption 60 pixels wide gives 74; one 20
            // pixels wide gets 48.
            button->setFixedWidth(qMax(toolbar_->iconSize().width() + 16,
                                       button->fontMetrics().horizontalAdvance(a->iconText()) + 14));
        }
    }
}

void TMainForm::installHandlers() {
    TActionManager& am = *actions_;
    am.setOnExecute(QStringLiteral("OpenAbout"), [this] {
        // Modal about box on the stack, gone when exec returns.
        TfrmAbout about(this);
        about.exec();
    });
    am.setOnExecute(QStringLiteral("OpenManual"), [this] { ShowHelpContents(this); });
    am.setOnExecute(QStringLiteral("GetProgramUpdate"),
                    [] { QDesktopServices::openUrl(QUrl(MakerDownloadPage())); });
    am.setOnExecute(QStringLiteral("ReConnect"), [this] {
        // Working windows use the data module, so they are closed before it reconnects.
        closeChildForms();
        if (dataModule_) {
            dataModule_->ReConnectDb();
            SetActionsEnabled(dataModule_->IsConnected());
        }
        // Whatever SetActionsEnabled decided, ReConnect stays enabled so a failed connect can be
        // tried again.
        if (QAction* self = action(QStringLiteral("ReConnect"))) self->setEnabled(true);
    });
    am.setOnExecute(QStringLiteral("EditDBStruct"), [this] {
        if (dataModule_) dataModule_->EditDBStructure();
    });
    am.setOnExecute(QStringLiteral("EditUndo2"), [this] { undoInFocusedEditor(); });
    // Commands to the goods catalogue, which answers them while it is open.
    am.setOnExecute(QStringLiteral("PereuchetListOpen"),
                    [] { Broker::SendCommand(Broker::cmdPereuchetAll); });
    am.setOnExecute(QStringLiteral("actPereuchetSelected"),
                    [] { Broker::SendCommand(Broker::cmdPereuchetSelected); });
    am.setOnExecute(QStringLiteral("actOpenGoodsRep"), [] {
        Mediator::TOpenGoodsRep command;
        Mediator::Send(command);
    });
    am.setOnExecute(QStringLiteral("actGoodsMvmnts"), [this] {
        // The catalogue is opened or raised first, so it is there to answer the command sent next.
        openWorkingWindow(QStringLiteral("OpenGoodsAction"));
        Mediator::TCreateGoodsMovemntFrameCommand command;
        Mediator::Send(command);
    });

    // What the business modules registered: their working windows and commands.
    const TActionRegistry& registry = options_.registry ? *options_.registry : TActionRegistry::instance();
    // For one action name, a registered working window takes precedence over a registered handler.
    for (QAction* a : am.actions()) {
        const QString name = a->objectName();
        if (registry.workingWindow(name)) {
            am.setOnExecute(a, [this, name] { openWorkingWindow(name); });
        } else if (TActionRegistry::Handler handler = registry.handler(name)) {
            am.setOnExecute(a, [this, handler] { handler(*this); });
        }
    }
}

QMenu* TMainForm::menu(const QString& objectName) const {
    // Null for a name no menu table entry created.
    return menus_.value(objectName, nullptr);
}

QString TMainForm::PanelText(int panel) const {
    return statusBar_->panelText(panel);
}

void TMainForm::SetActionsEnabled(bool value) {
    background_->setConnected(value);
    for (QAction* a : actions_->actions()) {
        const QString category = TActionManager::category(a);
        // Help and Service actions keep whatever state they have.
        if (category != category::Help && category != category::Service) a->setEnabled(value);
    }
    if (dataModule_) {
        // Before a data module exists, ShowLastNaklad just follows value like the other actions.
        if (QAction* last = action(QStringLiteral("ShowLastNaklad")))
            last->setEnabled(value && dataModule_->HasNaklad());
    }
}

void TMainForm::ShowRestored(QWidget* window) {
    if (window && window->isMinimized()) window->showNormal();
}

void TMainForm::OpenDataModule() {
    // A second call returns at once, so the action observer is not recreated either.
    if (dataModule_) return;
    SetActionsEnabled(false);
    // The factory gets this window as its db::IShellView. The module may call setActionsEnabled,
    // setDatabaseStatus or the progress methods while it is being built.
    dataModule_ = options_.dataModuleFactory(*this);
    // The module reports its connect attempt while it is being created, before it exists here; apply
    // the outcome again now that "Накладная" can ask whether a waybill exists.
    if (dataModule_) SetActionsEnabled(dataModule_->IsConnected());
    // The modules' work that waited for the data module (the waybill window's factory).
    if (dataModule_) {
        const TActionRegistry& registry =
            options_.registry ? *options_.registry : TActionRegistry::instance();
        // These handlers run only with a data module.
        for (const TActionRegistry::Handler& handler : registry.dataModuleHandlers()) handler(*this);
    }

    // The observer is created even when the factory returned null.
    actionObserver_ = CreateActManObsrvr();
    actionObserver_->SetActionList(actions_);
    for (const QString& name : WatchedActionNames()) actionObserver_->AddActionName(name);
    actionObserver_->HookActions();
    actionObserver_->RestoreLastActions();
}

void TMainForm::StartTimerTick() {
    // Protects against a tick arriving after the timer was already freed.
    if (!startTimer_) return;
    // One tick only: the timer stops now and is freed when the tick ends, even when the tick fails.
    startTimer_->stop();
    auto freeTimer = qScopeGuard([this] {
        // deleteLater, because this runs inside the timer's own timeout signal.
        startTimer_->deleteLater();
        startTimer_ = nullptr;
    });
    ui::guarded([this] {
        OpenDataModule();
        CreateCurrencyMenu();
    });
}

void TMainForm::CreateCurrencyMenu() {
    if (currencyMenu_) return;
    currencyMenu_ = new TCurrncyMenu(this);
    // Relies on the menu table having created tbxsbmSettings.
    menu(QStringLiteral("tbxsbmSettings"))->addMenu(currencyMenu_);
}

void TMainForm::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TMainForm::setDatabaseStatus(const QString& text) {
    statusBar_->setPanelText(1, text);
}

void TMainForm::setHint(const QString& text) {
    statusBar_->setPanelText(0, text);
}

void TMainForm::beginProgress(const QString& label, int maximum) {
    statusBar_->beginProgress(label, maximum);
}

void TMainForm::stepProgress() {
    statusBar_->stepProgress();
}

void TMainForm::endProgress() {
    statusBar_->endProgress();
}

void TMainForm::closeChildForms() {
    CloseChildForms();
}

QAction* TMainForm::action(const QString& name) const {
    return actions_->action(name);
}

bool TMainForm::isConnected() const {
    // False before the first tick, or when the factory returned no module.
    return dataModule_ && dataModule_->IsConnected();
}

QWidget* TMainForm::workingWindow(const QString& key) const {
    // Null when the window was never opened or has since closed and deleted itself.
    return workingWindows_.value(key).data();
}

void TMainForm::openWorkingWindow(const QString& key) {
    const TActionRegistry& registry = options_.registry ? *options_.registry : TActionRegistry::instance();
    const TActionRegistry::WorkingWindow* def = registry.workingWindow(key);
    if (!def) return;
    // A window that needs a connection is silently not opened while disconnected.
    if (def->needsConnection && !isConnected()) return;
    QWidget* window = workingWindow(key);
    if (!window) {
        // beforeCreate runs only when a new window is made, not when an open one is raised. For
        // example, the catalogue's view mode is set only at creation.
        if (def->beforeCreate) def->beforeCreate(*this);
        window = def->create(*this);
        if (!window) return;
        // A parentless window gets the main window as its parent but stays a top-level window, so
        // it is deleted with the main window at the latest.
        if (!window->parent()) window->setParent(this, window->windowFlags() | Qt::Window);
        // The window frees itself on close, which clears its reference here.
        window->setAttribute(Qt::WA_DeleteOnClose);
        workingWindows_.insert(key, window);
    }
    // Also for an already open window: show, restore from minimized, raise and activate.
    window->show();
    ShowRestored(window);
    window->raise();
    window->activateWindow();
}

void TMainForm::MainAppEventsHint(const QString& hint) {
    QString text;
    try {
        text = hintText(hint);
    } catch (...) {
        text.clear();
    }
    statusBar_->setPanelText(0, text);
}

bool TMainForm::event(QEvent* event) {
    // Hints go to panel 0 through the application's hint event, not to the status bar's message line.
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A non-spontaneous show before the data module exists resets the title. Once a module exists,
    // the caption it set is kept.
    if (!event->spontaneous() && !dataModule_) setWindowTitle(ApplicationTitle());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // FormClose: the window goes, and with it the program; the last used working window is kept for
    // the next start.
    if (actionObserver_) ui::guarded([this] { actionObserver_->SaveLastActions(); });

    // Closing is never refused.
    event->accept();
}

void TMainForm::showHelpForActiveWindow() {
    QWidget* window = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    // The focus widget counts only when it lies inside the active window; otherwise the active
    // window itself is used. A context of 0 from both falls back to kHelpContext, 10001.
    int context = HelpContextOf(focus && window && window->isAncestorOf(focus) ? focus : window);
    ShowHelpContext(this, context > 0 ? context : kHelpContext);
}

void TMainForm::undoInFocusedEditor() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        edit->undo();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->undo();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->undo();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
        // A spin box undoes through the line edit it contains.
        if (auto* inner = spin->findChild<QLineEdit*>()) inner->undo();
    }
}

}  // namespace app
