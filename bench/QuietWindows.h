#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/Dialogs.h"

// What a benchmark that opens windows needs once its QApplication exists: settings in a temporary
// folder, so the user's own stay untouched, and message boxes answered by script.
class QuietWindows {
public:
    QuietWindows() {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        ui::Dialogs::install(std::make_unique<ui::ScriptedDialogs>());
    }
    // A file in the same temporary folder.
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
