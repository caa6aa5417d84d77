/*
 * Asks the user for a database file through the open-file dialog and, when the named file does not
 * exist yet, offers to create a new database there at the program's file version.
 */
#include "db/DbFileChooser.h"

#include <QFileInfo>

#include "db/DatabaseCreator.h"
#include "db/DbVersion.h"
#include "db/Schema.h"
#include "platform/ui/Dialogs.h"

namespace db {

QString DbFileChooser::choose(const QString& initialDir) {
    QString path = ui::Dialogs::instance().openFileName(dialogCaption(), initialDir, Schema::fileFilter());
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    // A name typed without a suffix gets the schema's suffix, and the second existence test then
    // returns such a file instead of offering to create it.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + Schema::fileSuffix();
    if (QFileInfo::exists(path)) return path;
    if (!ui::askYesNo(createQuestion(path))) return {};
    try {
        DatabaseCreator::createNew(path, DbVersion::programFileVersion());
    } catch (const Exception& e) {
        ui::showError(QStringLiteral("Не удалось создать базу данных: %1").arg(e.message()));
        return {};
    }
    return path;
}

}  // namespace db
