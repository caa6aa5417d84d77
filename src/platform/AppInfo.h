#pragma once

#include <QString>

// Application-wide values: the title, the program folder and the version record of the build.
// The version strings come from the build (CMake) the way the version resource of the executable
// carried them; each reader returns an empty string when the build has none.

// "KLEVOR - Розничная торговля": the application title and the main window's caption.
QString ApplicationTitle();

// Folder of the running executable, with a trailing separator.
QString ProgramFolder();

// The version record: product version ("2.0"), file version ("2.0.9.36", also the schema version
// marker of the database file) and the legal notice.
QString GetProductVersion();
QString GetFileVersion();
QString GetLegalNotice();
