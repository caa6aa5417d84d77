/*
 * Finds a per-user system folder through QStandardPaths, appends the program's subfolder, and
 * creates the whole chain. A missing base or a failed creation raises EMyAppData.
 */
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The system's folder of a kind, with a trailing separator; empty when the system has none.
QString specialFolder(QStandardPaths::StandardLocation location) {
    QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty()) return {};
    path = QDir::toNativeSeparators(path);
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
    return path;
}

}  // namespace

QString MakeUserFolder(const QString& base, const QString& subfolder, const QString& baseLabel,
                       bool trailingSeparator) {
    if (base.isEmpty()) throw EMyAppData(QStringLiteral("Папка '%1' не найдена").arg(baseLabel));
    // cleanPath merges the base's trailing separator with the added slash and also drops any
    // trailing separator, which is why trailingSeparator has to put it back.
    QString path = QDir::toNativeSeparators(QDir::cleanPath(base + QLatin1Char('/') + subfolder));
    // The isDir check refuses a result that is not a folder even when mkpath reports success.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw EMyAppData(QStringLiteral("Директория '%1' не создана").arg(path));
    if (trailingSeparator && !path.endsWith(QDir::separator())) path += QDir::separator();
    return path;
}

QString GetAppDataFolder() {
    return MakeUserFolder(specialFolder(QStandardPaths::GenericDataLocation),
                          QStringLiteral("Veltrano/Розничная торговля"), QStringLiteral("Application Data"),
                          true);
}

QString GetDocumentsFolder() {
    return MakeUserFolder(specialFolder(QStandardPaths::DocumentsLocation),
                          QStringLiteral("Розничная торговля"), QStringLiteral("Мои документы"), false);
}
