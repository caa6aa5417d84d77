/*
 * Opens a written workbook through a replaceable function held in a function-local static, which
 * starts as the desktop opener. SetSpreadsheetOpener swaps it and returns the previous one, so
 * tests can restore it.
 */
#include "waybills/SpreadsheetOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

#include "platform/ui/Dialogs.h"

namespace waybills {

namespace {

void desktopOpen(const QString& path) {
    const QString where = QDir::toNativeSeparators(path);
    // When no program is found, openUrl is never tried; either that case or a failed openUrl shows
    // the path with native separators.
    if (FindSpreadsheetProgram().isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ui::showInfo(
            QStringLiteral("Документ сохранен в файле\n%1\n\nПрограмма для электронных таблиц (например, "
                           "LibreOffice Calc) не найдена: откройте файл в ней, когда она будет установлена.")
                .arg(where));
    }
}

SpreadsheetOpener& opener() {
    static SpreadsheetOpener o = desktopOpen;
    return o;
}

}  // namespace

QString FindSpreadsheetProgram() {
    // The names are tried in this order and the first one found wins.
    for (const char* name :
         {"localc", "libreoffice", "soffice", "gnumeric", "onlyoffice-desktopeditors", "calligrasheets"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return QString();
}

void OpenSpreadsheet(const QString& path) {
    opener()(path);
}

SpreadsheetOpener SetSpreadsheetOpener(SpreadsheetOpener o) {
    // std::exchange installs the new opener and returns the old one.
    return std::exchange(opener(), std::move(o));
}

}  // namespace waybills
