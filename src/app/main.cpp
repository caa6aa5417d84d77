/*
 * Starts the desktop application and sets its identity and icon. It forces the Russian locale and
 * Qt's Russian translations, and registers the modules' actions and the report functions. It then
 * runs the main form's event loop and releases the shared database connection before returning the
 * loop's exit code.
 */
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/ActionIcons.h"
#include "app/HelpIndex.h"
#include "app/MainForm.h"
#include "app/WireModules.h"
#include "db/IADOConnect.h"
#include "platform/AppInfo.h"
#include "platform/ui/Dialogs.h"
#include "pricing/TFunctions.h"
#include "shared/shell/ActionRegistry.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Veltrano"));
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setApplicationVersion(GetFileVersion());
    QApplication::setWindowIcon(app::ActionIcon(QStringLiteral("app")));

    // Russian whatever the machine's language: numbers, dates and Qt's own dialogs.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtTranslator;
    // Looks for the Russian qtbase translation in Qt's translations folder; if none is found, Qt's
    // own texts stay untranslated. The translator object lives until main returns, outlasting the
    // event loop.
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    app::SetHelpFile(QString());
    app::WireModules(shell::TActionRegistry::instance());
    pricing::TFunctions::RegisterWithReportEngine();

    int result = 0;
    {
        app::TMainForm mainForm;
        // The dialog parent is cleared again before the block ends, so it never points at the
        // destroyed main form.
        ui::Dialogs::setParentWidget(&mainForm);
        mainForm.show();
        result = QApplication::exec();
        ui::Dialogs::setParentWidget(nullptr);
    }
    // The shared connection goes while the application (and its database drivers) still exists.
    db::ReleaseADOConnect();
    return result;
}
