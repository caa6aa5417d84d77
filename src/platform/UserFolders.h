#pragma once

#include <QString>

#include "platform/Exception.h"

// Failure to find or create one of the per-user folders of the program.
TOVARIX_EXCEPTION(EMyAppData, Exception)

// The per-user application-data folder "<roaming application data>/Veltrano/Розничная торговля/",
// with a trailing separator; created with all missing parents. Raises EMyAppData.
QString GetAppDataFolder();

// The per-user documents folder "<documents>/Розничная торговля" (no trailing separator); created with
// all missing parents. Raises EMyAppData.
QString GetDocumentsFolder();

// The common rule of both: base folder (empty when the system has none) + subfolder, created when
// missing. baseLabel names the base folder in the "not found" message. Public for tests.
QString MakeUserFolder(const QString& base, const QString& subfolder, const QString& baseLabel,
                       bool trailingSeparator);
