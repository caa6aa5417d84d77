#pragma once

#include <QString>

namespace db {

// What the database layer needs of the main window: the connect logic enables the actions, writes the
// caption and the database panel of the status bar, runs the connecting progress bar in the hint panel
// and closes the working windows before a reconnect. The main window implements it; tests use a
// recording fake. The database layer never includes the main window itself.
class IShellView {
public:
    virtual ~IShellView() = default;

    virtual void setActionsEnabled(bool value) = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Status bar panel 1: the database file path, or "Не удалось подключить базу данных".
    virtual void setDatabaseStatus(const QString& text) = 0;
    // Status bar panel 0: hint texts and progress.
    virtual void setHint(const QString& text) = 0;
    virtual void beginProgress(const QString& label, int maximum) = 0;
    virtual void stepProgress() = 0;
    virtual void endProgress() = 0;
    // Closes every working window (all forms except the main window).
    virtual void closeChildForms() = 0;
};

}  // namespace db
