/*
 * Gives the fixed application title, the executable's folder with a trailing native separator, and
 * three version strings set by the build through TOVARIX_ macros.
 */
#include "platform/AppInfo.h"

#include <QCoreApplication>
#include <QDir>

#ifndef TOVARIX_PRODUCT_VERSION
// Each macro falls back to an empty string, so a build that defines none still compiles.
#define TOVARIX_PRODUCT_VERSION ""
#endif
#ifndef TOVARIX_FILE_VERSION
#define TOVARIX_FILE_VERSION ""
#endif
#ifndef TOVARIX_LEGAL_NOTICE
#define TOVARIX_LEGAL_NOTICE ""
#endif

QString ApplicationTitle() {
    return QStringLiteral("KLEVOR - Розничная торговля");
}

QString ProgramFolder() {
    QString dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!dir.endsWith(QDir::separator())) dir += QDir::separator();
    return dir;
}

QString GetProductVersion() {
    return QString::fromUtf8(TOVARIX_PRODUCT_VERSION);
}

QString GetFileVersion() {
    return QString::fromUtf8(TOVARIX_FILE_VERSION);
}

QString GetLegalNotice() {
    return QString::fromUtf8(TOVARIX_LEGAL_NOTICE);
}
