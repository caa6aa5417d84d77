#pragma once

#include <QString>

#include "db/ShellView.h"

// The main window as the main data module sees it, for benchmarks: nothing is shown.
class QuietShellView : public db::IShellView {
public:
    void setActionsEnabled(bool) override {}
    void setCaption(const QString&) override {}
    void setDatabaseStatus(const QString&) override {}
    void setHint(const QString&) override {}
    void beginProgress(const QString&, int) override {}
    void stepProgress() override {}
    void endProgress() override {}
    void closeChildForms() override {}
};
